// The form encoding, shared by the desktop's libcurl client and the browser's fetch client.
#include "engine/platform/HttpClient.h"

namespace engine {

// Works on bytes, not characters, so each byte of a UTF-8 sequence is escaped separately.
std::string HttpClient::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto encode = [](std::string& out, std::string_view s) {
    // Unsigned, so that bytes from 0x80 up give valid indexes into kHex: 0xE9 splits into 14 and 9
    // and becomes "%E9".
    for (unsigned char c : s) {
      bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  std::string out;
  for (const auto& [name, value] : fields) {
    // Even an empty field leaves "=" behind, so out is empty just before the first one.
    if (!out.empty()) out += '&';
    encode(out, name);
    out += '=';
    encode(out, value);
  }
  return out;
}

}  // namespace engine
