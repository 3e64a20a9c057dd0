#pragma once
// A protected big integer held in memory only (no store key, no events), masked like
// VxSecureBigInt. The name identifies it in anti-tamper reports. Starts at 0.
#include "values/BigInt.h"
#include "values/MaskedBytes.h"

#include <cstdint>
#include <string>
#include <string_view>

class SecureBigInt {
 public:
  explicit SecureBigInt(std::string_view name);

  BigInt val() const;
  // The text forms throw std::invalid_argument for text that is not a decimal integer.
  void SetValue(const BigInt& value) { _val.Set(value.ToBytes()); }
  void SetValue(std::string_view decimal) { SetValue(BigInt::FromString(decimal)); }
  void SetValue(int64_t value) { SetValue(BigInt(value)); }
  void AddValue(const BigInt& amount) { SetValue(val() + amount); }
  void AddValue(std::string_view decimal) { AddValue(BigInt::FromString(decimal)); }
  void AddValue(int64_t amount) { AddValue(BigInt(amount)); }
  void AddValue(int32_t amount) { AddValue(BigInt(amount)); }
  const std::string& name() const { return _name; }

 private:
  friend struct ProtectedStorageAccess;
  std::string _name;
  MaskedBytes _val;
};
