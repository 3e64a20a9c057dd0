#pragma once
// Three floats bound to the save store's floats under key + "x", key + "y" and key + "z".
#include "values/StoreKey.h"

#include <string>

class VxVector3 {
 public:
  struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
  };

  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxVector3(const P&... parts) : VxVector3(StoreKey::Of(parts...)) {}
  explicit VxVector3(StoreKey key);

  Vector3 val() const { return _val; }
  void val(Vector3 value);
  const std::string& key() const { return _key; }

 private:
  std::string _key, _keyX, _keyY, _keyZ;
  Vector3 _val;
};
