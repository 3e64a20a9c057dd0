#pragma once
// A text bound to a key of the save store's texts. A key never written reads as no text,
// which is not the empty text; writing no text removes the entry.
#include "values/StoredValue.h"

#include <optional>
#include <string>

class VxString : public StoredValue<std::optional<std::string>> {
 public:
  using StoredValue::StoredValue;
};
