#pragma once
// A 32-bit integer bound to a key of the save store's integers (absent reads 0).
#include "values/StoredValue.h"

#include <cstdint>

class VxInt : public StoredValue<int32_t> {
 public:
  using StoredValue::StoredValue;
};
