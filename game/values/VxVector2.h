#pragma once
// Two floats bound to the save store's floats under key + "x" and key + "y".
#include "engine/core/Math.h"
#include "values/StoreKey.h"

#include <string>

class VxVector2 {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxVector2(const P&... parts) : VxVector2(StoreKey::Of(parts...)) {}
  explicit VxVector2(StoreKey key);

  engine::Vec2 val() const { return _val; }
  void val(engine::Vec2 value);
  const std::string& key() const { return _key; }

 private:
  std::string _key, _keyX, _keyY;
  engine::Vec2 _val;
};
