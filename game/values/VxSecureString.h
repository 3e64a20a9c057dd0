#pragma once
// A protected text bound to a key of the save store's texts, masked against memory editors
// (MaskedBytes). A key never written reads as no text. No events.
#include "values/MaskedBytes.h"
#include "values/StoreKey.h"

#include <optional>
#include <string>
#include <string_view>

class VxSecureString {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxSecureString(const P&... parts) : VxSecureString(StoreKey::Of(parts...)) {}
  explicit VxSecureString(StoreKey key);

  std::optional<std::string> val() const;
  void val(std::optional<std::string_view> value);
  const std::string& key() const { return _key; }

 private:
  friend struct ProtectedStorageAccess;
  std::string _key;
  // A leading byte tells no text (0) from a text (1), so that flag is guarded too.
  MaskedBytes _val;
};
