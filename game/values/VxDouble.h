#pragma once
// A 64-bit float bound to a key of the save store's doubles (absent reads 0.0).
#include "values/StoredValue.h"

#include <cstdint>

class VxDouble : public StoredValue<double> {
 public:
  using StoredValue::StoredValue;
};
