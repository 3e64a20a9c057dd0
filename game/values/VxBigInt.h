#pragma once
// A big integer bound to a key of the save store's texts, stored as plain decimal text
// ("-" for negatives, no leading zeros). Absent or empty text reads 0.
#include "values/BigInt.h"
#include "values/StoreKey.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class VxBigInt {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxBigInt(const P&... parts) : VxBigInt(StoreKey::Of(parts...)) {}
  explicit VxBigInt(StoreKey key);

  const BigInt& val() const { return _val; }
  // The text forms throw std::invalid_argument for text that is not a decimal integer.
  void SetValue(const BigInt& value);
  void SetValue(std::string_view decimal);
  void SetValue(int64_t value);
  void AddValue(std::string_view decimal);
  void AddValue(const BigInt& amount);
  void AddValue(int64_t amount);
  void AddValue(int32_t amount);
  const std::string& key() const { return _key; }

  // The value of a stored text: absent or empty is 0; text that is not decimal (never written
  // by the game) is logged and read as 0.
  static BigInt FromStored(const std::optional<std::string>& text, std::string_view key);

 private:
  void DataChange();
  std::string _key;
  BigInt _val;
};
