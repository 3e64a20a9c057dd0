#pragma once
// Client text as it may appear in the log: printable ASCII stays, everything else is
// escaped, so that no client can start a line, colour the terminal, turn the text around
// (U+202E) or pass for another value. "\" becomes "\\", '"' becomes "\"", a code point outside
// printable ASCII becomes "\u00e9" (or "\U0001f48e" beyond U+FFFF) and a byte that is not
// UTF-8 "\xff". After maxCodePoints code points the rest is cut and "..." added.
#include <cstddef>
#include <string>
#include <string_view>

std::string LogText(std::string_view text, size_t maxCodePoints = 80);
