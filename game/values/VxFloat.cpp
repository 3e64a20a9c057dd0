/*
 * Loads a float once at construction; a set changes the copy in memory, then the store.
 */
#include "values/VxFloat.h"

#include "persistence/DataSaveBinary.h"

VxFloat::VxFloat(StoreKey key) : _key(std::move(key.text)), _val(DataSaveBinary::Bound().GetFloat(_key)) {}

void VxFloat::val(float value) {
  _val = value;
  DataSaveBinary::Bound().SetFloat(_key, value);
}
