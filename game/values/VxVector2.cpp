/*
 * Keeps a two-float vector in memory and as two separate store entries.
 */
#include "values/VxVector2.h"

#include "persistence/DataSaveBinary.h"

// The component keys derive from _key, which must come first: "pos" gives "posx" and "posy".
VxVector2::VxVector2(StoreKey key) : _key(std::move(key.text)), _keyX(_key + "x"), _keyY(_key + "y") {
  const auto& store = DataSaveBinary::Bound();
  _val = {store.GetFloat(_keyX), store.GetFloat(_keyY)};
}

void VxVector2::val(engine::Vec2 value) {
  _val = value;
  auto& store = DataSaveBinary::Bound();
  store.SetFloat(_keyX, value.x);
  store.SetFloat(_keyY, value.y);
}
