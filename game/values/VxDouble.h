#pragma once
// A 64-bit float bound to a key of the save store's doubles: read once at construction (absent
// reads 0.0), every write copied into the store at once. No events, no disk access.
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxDouble {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxDouble(const P&... parts) : VxDouble(StoreKey::Of(parts...)) {}
  explicit VxDouble(StoreKey key);

  double val() const { return _val; }
  void val(double value);
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  double _val;
};
