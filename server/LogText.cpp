#include "server/LogText.h"

#include <fmt/format.h>

#include <cstdint>

namespace {

// One code point of UTF-8 at text[i]: its length, or 0 when the byte there starts none.
size_t Step(std::string_view text, size_t i, uint32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char c = byte(0);
  size_t n;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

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
    const size_t n = Step(text, i, cp);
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
