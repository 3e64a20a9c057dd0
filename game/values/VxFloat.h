#pragma once
// A 32-bit float bound to a key of the save store's floats (absent reads 0.0).
#include "values/StoredValue.h"

#include <cstdint>

class VxFloat : public StoredValue<float> {
 public:
  using StoredValue::StoredValue;
};
