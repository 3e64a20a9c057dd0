#pragma once
// A text bound to a key of the save store's texts. A key never written reads as no text,
// which is not the empty text.
#include "values/StoreKey.h"

#include <optional>
#include <string>
#include <string_view>

class VxString {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxString(const P&... parts) : VxString(StoreKey::Of(parts...)) {}
  explicit VxString(StoreKey key);

  const std::optional<std::string>& val() const { return _val; }
  // No text removes the store entry, which reads back as no text.
  void val(std::optional<std::string_view> value);
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  std::optional<std::string> _val;
};
