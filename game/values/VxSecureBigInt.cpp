/*
 * Holds a big integer as masked bytes: the stored text is parsed and turned into bytes at load,
 * and a read rebuilds the number from them. The setters and adders all end in SetValue(const
 * BigInt&), which keeps one order: masked copy, store, event.
 */
#include "values/VxSecureBigInt.h"

#include "persistence/DataSaveBinary.h"
#include "values/UserBanControl.h"
#include "values/VxBigInt.h"

VxSecureBigInt::VxSecureBigInt(StoreKey key)
    : _key(std::move(key.text)), _val(VxBigInt::FromStored(DataSaveBinary::Bound().GetString(_key), _key).ToBytes()) {}

BigInt VxSecureBigInt::val() const {
  bool tampered = false;
  std::string bytes = _val.Get(&tampered);
  // The mismatch is reported under the key, and the read still returns what the bytes parse to, or
  // 0.
  if (tampered) UserBanControl::Suspect(_key, "bigint");
  // Only an edit that also fooled the check could leave bytes that do not parse.
  return BigInt::FromBytes(bytes).value_or(BigInt());
}

void VxSecureBigInt::SetValue(const BigInt& value) {
  _val.Set(value.ToBytes());
  DataSaveBinary::Bound().SetString(_key, value.ToString());
  DataChangeEvent.Raise(value);
}
void VxSecureBigInt::SetValue(std::string_view decimal) { SetValue(BigInt::FromString(decimal)); }
void VxSecureBigInt::SetValue(int64_t value) { SetValue(BigInt(value)); }

// Going through val() means the old bytes are checked before a new sum replaces them.
void VxSecureBigInt::AddValue(const BigInt& amount) { SetValue(val() + amount); }
void VxSecureBigInt::AddValue(std::string_view decimal) { AddValue(BigInt::FromString(decimal)); }
void VxSecureBigInt::AddValue(int64_t amount) { AddValue(BigInt(amount)); }
void VxSecureBigInt::AddValue(int32_t amount) { AddValue(BigInt(amount)); }
