#pragma once
// The languages of the string tables. The language in effect is always English; the others
// select the branches of the number formats and can be stored as the player's choice.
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
