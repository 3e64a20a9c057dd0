/*
 * Keeps a 64-bit integer as a masked unsigned word; a read reports a failed check under the key,
 * and AddValue ends in the setter so that store and event follow.
 */
#include "values/VxSecureLong.h"

#include "persistence/DataSaveBinary.h"
#include "values/UserBanControl.h"

#include <limits>

VxSecureLong::VxSecureLong(StoreKey key)
    : _key(std::move(key.text)), _val(static_cast<uint64_t>(DataSaveBinary::Bound().GetLong(_key))) {}

int64_t VxSecureLong::val() const {
  bool tampered = false;
  auto v = static_cast<int64_t>(_val.Get(&tampered));
  if (tampered) UserBanControl::Suspect(_key, "long");
  return v;
}

void VxSecureLong::val(int64_t value) {
  _val.Set(static_cast<uint64_t>(value));
  DataSaveBinary::Bound().SetLong(_key, value);
  DataChangeEvent.Raise(value);
}

void VxSecureLong::AddValue(int64_t amount) {
  int64_t sum = 0;
  // A sum overflows only when both operands have the same sign, so the sign of amount alone picks
  // the limit.
  if (__builtin_add_overflow(val(), amount, &sum)) {
    sum = amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  val(sum);
}
