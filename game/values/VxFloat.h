#pragma once
// A 32-bit float bound to a key of the save store's floats: read once at construction (absent
// reads 0.0), every write copied into the store at once. No events, no disk access.
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxFloat {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxFloat(const P&... parts) : VxFloat(StoreKey::Of(parts...)) {}
  explicit VxFloat(StoreKey key);

  float val() const { return _val; }
  void val(float value);
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  float _val;
};
