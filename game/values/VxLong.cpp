/*
 * Loads a 64-bit integer once at construction; a set updates memory, then the store.
 */
#include "values/VxLong.h"

#include "persistence/DataSaveBinary.h"

VxLong::VxLong(StoreKey key) : _key(std::move(key.text)), _val(DataSaveBinary::Bound().GetLong(_key)) {}

void VxLong::val(int64_t value) {
  _val = value;
  DataSaveBinary::Bound().SetLong(_key, value);
}
