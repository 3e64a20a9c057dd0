#pragma once
// A protected 32-bit integer held in memory only (no store key, no events), masked like
// VxSecureInt. The name identifies it in anti-tamper reports. Starts at 0.
#include "values/MaskedWord.h"

#include <cstdint>
#include <string>
#include <string_view>

class SecureInt {
 public:
  explicit SecureInt(std::string_view name) : _name(name) {}

  int32_t val() const;
  void val(int32_t value) { _val.Set(static_cast<uint64_t>(static_cast<int64_t>(value))); }
  const std::string& name() const { return _name; }

 private:
  friend struct ProtectedStorageAccess;
  std::string _name;
  MaskedWord _val;
};
