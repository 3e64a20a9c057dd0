/*
 * Keeps an optional text as masked bytes, encoded when set and decoded when read, while the store
 * receives the text without the leading flag byte.
 */
#include "values/VxSecureString.h"

#include "persistence/DataSaveBinary.h"
#include "values/UserBanControl.h"

namespace {

// No text becomes the single byte 0, "ab" becomes the byte 1 followed by "ab", and an empty text
// is the byte 1 alone, so it stays distinct from no text.
std::string Encode(std::optional<std::string_view> text) {
  if (!text) return std::string(1, '\0');
  std::string out(1, '\1');
  out.append(*text);
  return out;
}

}  // namespace

VxSecureString::VxSecureString(StoreKey key) : _key(std::move(key.text)) {
  auto stored = DataSaveBinary::Bound().GetString(_key);
  _val.Set(Encode(stored ? std::optional<std::string_view>(*stored) : std::nullopt));
}

std::optional<std::string> VxSecureString::val() const {
  bool tampered = false;
  std::string bytes = _val.Get(&tampered);
  if (tampered) UserBanControl::Suspect(_key, "string");
  if (bytes.empty() || bytes[0] != '\1') return std::nullopt;
  return bytes.substr(1);
}

void VxSecureString::val(std::optional<std::string_view> value) {
  _val.Set(Encode(value));
  DataSaveBinary::Bound().SetString(_key, value);
}
