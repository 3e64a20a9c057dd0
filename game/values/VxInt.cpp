/*
 * Loads a 32-bit integer once at construction; a set updates memory, then the store.
 */
#include "values/VxInt.h"

#include "persistence/DataSaveBinary.h"

VxInt::VxInt(StoreKey key) : _key(std::move(key.text)), _val(DataSaveBinary::Bound().GetInt(_key)) {}

void VxInt::val(int32_t value) {
  _val = value;
  DataSaveBinary::Bound().SetInt(_key, value);
}
