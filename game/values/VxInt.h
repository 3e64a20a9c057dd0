#pragma once
// A 32-bit integer bound to a key of the save store's integers: read once at construction (absent
// reads 0), every write copied into the store at once. No events, no disk access.
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxInt {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxInt(const P&... parts) : VxInt(StoreKey::Of(parts...)) {}
  explicit VxInt(StoreKey key);

  int32_t val() const { return _val; }
  void val(int32_t value);
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  int32_t _val;
};
