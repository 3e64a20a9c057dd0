/*
 * Keeps a three-float vector in memory and as three separate store entries, read together at
 * construction and written together on a set.
 */
#include "values/VxVector3.h"

#include "persistence/DataSaveBinary.h"

VxVector3::VxVector3(StoreKey key)
    : _key(std::move(key.text)), _keyX(_key + "x"), _keyY(_key + "y"), _keyZ(_key + "z") {
  // Needs the three component keys, which the initialiser list has built by now.
  const auto& store = DataSaveBinary::Bound();
  _val = {store.GetFloat(_keyX), store.GetFloat(_keyY), store.GetFloat(_keyZ)};
}

void VxVector3::val(Vector3 value) {
  _val = value;
  auto& store = DataSaveBinary::Bound();
  store.SetFloat(_keyX, value.x);
  store.SetFloat(_keyY, value.y);
  store.SetFloat(_keyZ, value.z);
}
