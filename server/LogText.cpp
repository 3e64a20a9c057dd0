/*
 * Walks client text one UTF-8 code point at a time and rebuilds it as printable ASCII, with a bad
 * byte counting as one step towards the limit.
 */
#include "server/LogText.h"

#include "server/Utf8.h"

#include <fmt/format.h>

#include <cstdint>

std::string LogText(std::string_view text, size_t maxCodePoints) {
  std::string out;
  out.reserve(text.size());
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    if (count == maxCodePoints) {
      out += "...";
      break;
    }
    uint32_t cp = 0;
    const size_t n = Utf8Step(text, i, cp);
    // Zero means no valid sequence starts here, so one byte is consumed by hand; otherwise i would
    // not move.
    if (n == 0) {
      out += fmt::format("\\x{0:02x}", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    i += n;
    if (cp == '\\' || cp == '"') {
      out.push_back('\\');
      out.push_back(static_cast<char>(cp));
    } else if (cp >= 0x20 && cp < 0x7F) {
      out.push_back(static_cast<char>(cp));
    } else if (cp <= 0xFFFF) {
      out += fmt::format("\\u{0:04x}", cp);
    } else {
      out += fmt::format("\\U{0:08x}", cp);
    }
  }
  return out;
}
