/*
 * Unmasks the 64-bit value on each read, reporting a detected edit by name.
 */
#include "values/SecureLong.h"

#include "values/UserBanControl.h"

int64_t SecureLong::val() const {
  bool tampered = false;
  auto v = static_cast<int64_t>(_val.Get(&tampered));
  if (tampered) UserBanControl::Suspect(_name, "long");
  return v;
}
