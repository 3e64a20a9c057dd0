#pragma once
// A 64-bit integer bound to a key of the save store's long integers (absent reads 0).
#include "values/StoredValue.h"

#include <cstdint>

class VxLong : public StoredValue<int64_t> {
 public:
  using StoredValue::StoredValue;
};
