/*
 * Loads an optional text once at construction; a set copies the viewed characters into its own
 * string, or clears it, then updates the store.
 */
#include "values/VxString.h"

#include "persistence/DataSaveBinary.h"

VxString::VxString(StoreKey key) : _key(std::move(key.text)), _val(DataSaveBinary::Bound().GetString(_key)) {}

void VxString::val(std::optional<std::string_view> value) {
  if (value) {
    _val.emplace(*value);
  } else {
    _val.reset();
  }
  DataSaveBinary::Bound().SetString(_key, value);
}
