/*
 * Loads a double once at construction; later reads need no store access, and a set writes both.
 */
#include "values/VxDouble.h"

#include "persistence/DataSaveBinary.h"

VxDouble::VxDouble(StoreKey key) : _key(std::move(key.text)), _val(DataSaveBinary::Bound().GetDouble(_key)) {}

void VxDouble::val(double value) {
  _val = value;
  DataSaveBinary::Bound().SetDouble(_key, value);
}
