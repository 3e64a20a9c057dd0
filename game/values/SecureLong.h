#pragma once
// A protected 64-bit integer held in memory only, masked like VxSecureLong. Starts at 0.
#include "values/MaskedWord.h"

#include <cstdint>
#include <string>
#include <string_view>

class SecureLong {
 public:
  explicit SecureLong(std::string_view name) : _name(name) {}

  int64_t val() const;
  void val(int64_t value) { _val.Set(static_cast<uint64_t>(value)); }
  const std::string& name() const { return _name; }

 private:
  friend struct ProtectedStorageAccess;
  std::string _name;
  MaskedWord _val;
};
