/*
 * Unmasks the integer on each read and reports a detected edit by name.
 */
#include "values/SecureInt.h"

#include "values/UserBanControl.h"

int32_t SecureInt::val() const {
  bool tampered = false;
  auto v = static_cast<int32_t>(static_cast<int64_t>(_val.Get(&tampered)));
  if (tampered) UserBanControl::Suspect(_name, "int");
  return v;
}
