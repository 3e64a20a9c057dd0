/*
 * Numbers the string tables from 0 without gaps, because TextParser loads and indexes them by
 * value.
 */
#pragma once
// The string tables: resource "Strings_<name>".
#include "text/EnumParser.h"

enum class StringFileName { defaults = 0, drillName = 1 };

template <>
struct EnumNames<StringFileName> {
  static constexpr std::array<std::string_view, 2> names = {"defaults", "drillName"};
};
