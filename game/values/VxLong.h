#pragma once
// A 64-bit integer bound to a key of the save store's long integers: read once at construction (absent
// reads 0), every write copied into the store at once. No events, no disk access.
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxLong {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxLong(const P&... parts) : VxLong(StoreKey::Of(parts...)) {}
  explicit VxLong(StoreKey key);

  int64_t val() const { return _val; }
  void val(int64_t value);
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  int64_t _val;
};
