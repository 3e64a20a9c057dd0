#pragma once
// A flag bound to a key of the save store's booleans: read once at construction (absent
// reads false), every write copied into the store at once. No events, no disk access.
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxBool {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxBool(const P&... parts) : VxBool(StoreKey::Of(parts...)) {}
  explicit VxBool(StoreKey key);

  bool val() const { return _val; }
  void val(bool value);
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  bool _val;
};
