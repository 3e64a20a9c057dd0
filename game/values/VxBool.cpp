/*
 * Loads a flag once at construction; a set updates memory, then the store.
 */
#include "values/VxBool.h"

#include "persistence/DataSaveBinary.h"

VxBool::VxBool(StoreKey key) : _key(std::move(key.text)), _val(DataSaveBinary::Bound().GetBool(_key)) {}

void VxBool::val(bool value) {
  _val = value;
  DataSaveBinary::Bound().SetBool(_key, value);
}
