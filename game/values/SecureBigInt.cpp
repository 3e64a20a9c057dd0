/*
 * Decodes the masked bytes into a number on each read, reports a detected edit, and yields 0 for
 * unreadable bytes.
 */
#include "values/SecureBigInt.h"

#include "values/UserBanControl.h"

SecureBigInt::SecureBigInt(std::string_view name) : _name(name), _val(BigInt().ToBytes()) {}

BigInt SecureBigInt::val() const {
  bool tampered = false;
  std::string bytes = _val.Get(&tampered);
  if (tampered) UserBanControl::Suspect(_name, "bigint");
  return BigInt::FromBytes(bytes).value_or(BigInt());
}
