#pragma once
// A flag bound to a key of the save store's booleans (absent reads false).
#include "values/StoredValue.h"

#include <cstdint>

class VxBool : public StoredValue<bool> {
 public:
  using StoredValue::StoredValue;
};
