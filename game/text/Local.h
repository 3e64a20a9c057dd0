#pragma once
// The languages. The string tables have texts for the first five; the others read as English.
#include "text/EnumParser.h"

enum class Local {
  Korean = 0,
  English = 1,
  Japanese = 2,
  ChineseSimplified = 3,
  ChineseTraditional = 4,
  French = 5,
  Spanish = 6,
  German = 7,
  Thai = 8,
  Indonesian = 9,
  Arabic = 10,
  Portuguese = 11,
  Russian = 12,
};

template <>
struct EnumNames<Local> {
  static constexpr std::array<std::string_view, 13> names = {
      "Korean", "English", "Japanese", "ChineseSimplified", "ChineseTraditional", "French", "Spanish",
      "German", "Thai",    "Indonesian", "Arabic",          "Portuguese",         "Russian",
  };
};
