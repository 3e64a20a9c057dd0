#pragma once
// A protected big integer bound to a key of the save store's texts (decimal text, as
// VxBigInt), masked against memory editors (MaskedBytes). Every change stores the decimal
// text, then raises DataChangeEvent with the new value.
#include "engine/core/Event.h"
#include "values/BigInt.h"
#include "values/MaskedBytes.h"
#include "values/StoreKey.h"

#include <cstdint>
#include <string>
#include <string_view>

class VxSecureBigInt {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxSecureBigInt(const P&... parts) : VxSecureBigInt(StoreKey::Of(parts...)) {}
  explicit VxSecureBigInt(StoreKey key);

  BigInt val() const;
  // The text forms throw std::invalid_argument for text that is not a decimal integer.
  void SetValue(const BigInt& value);
  void SetValue(std::string_view decimal);
  void SetValue(int64_t value);
  void AddValue(std::string_view decimal);
  void AddValue(const BigInt& amount);
  void AddValue(int64_t amount);
  void AddValue(int32_t amount);
  const std::string& key() const { return _key; }

  engine::Event<const BigInt&> DataChangeEvent;

 private:
  friend struct ProtectedStorageAccess;
  std::string _key;
  MaskedBytes _val;
};
