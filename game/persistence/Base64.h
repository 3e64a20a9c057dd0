#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace Base64 {

std::string Encode(std::string_view bytes);
// Nothing when the text is not canonical Base64 (bad length, stray characters, misplaced '=').
std::optional<std::string> Decode(std::string_view text);

}  // namespace Base64
