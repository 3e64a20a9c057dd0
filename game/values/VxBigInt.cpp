/*
 * Keeps a big integer in memory and writes it through to the bound save store as decimal text
 * after a set or an add. The text and integer overloads convert first, so a text that throws
 * leaves both copies unchanged.
 */
#include "values/VxBigInt.h"

#include "engine/core/Log.h"
#include "persistence/DataSaveBinary.h"

BigInt VxBigInt::FromStored(const std::optional<std::string>& text, std::string_view key) {
  if (!text || text->empty()) return BigInt();
  if (auto v = BigInt::Parse(*text)) return *v;
  engine::log::Error("stored value of {0} is not a decimal integer; reading 0", key);
  return BigInt();
}

// _key has to be filled before _val, because the store read and the log message in FromStored both
// use it.
VxBigInt::VxBigInt(StoreKey key) : _key(std::move(key.text)), _val(FromStored(DataSaveBinary::Bound().GetString(_key), _key)) {}

void VxBigInt::DataChange() { DataSaveBinary::Bound().SetString(_key, _val.ToString()); }

void VxBigInt::SetValue(const BigInt& value) {
  _val = value;
  DataChange();
}
void VxBigInt::SetValue(std::string_view decimal) { SetValue(BigInt::FromString(decimal)); }
void VxBigInt::SetValue(int64_t value) { SetValue(BigInt(value)); }

void VxBigInt::AddValue(const BigInt& amount) {
  _val += amount;
  DataChange();
}
void VxBigInt::AddValue(std::string_view decimal) { AddValue(BigInt::FromString(decimal)); }
void VxBigInt::AddValue(int64_t amount) { AddValue(BigInt(amount)); }
void VxBigInt::AddValue(int32_t amount) { AddValue(BigInt(amount)); }
