/*
 * Keeps a 32-bit integer in a masked 64-bit word. Both the setter and AddValue end in Write, so
 * the word and the store already hold the new value when listeners run.
 */
#include "values/VxSecureInt.h"

#include "persistence/DataSaveBinary.h"
#include "values/UserBanControl.h"

#include <algorithm>
#include <limits>

namespace {
// Sign-extends: -1 becomes 64 one bits, which the casts in val() narrow back to -1.
uint64_t Word(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }
}  // namespace

VxSecureInt::VxSecureInt(StoreKey key) : _key(std::move(key.text)), _val(Word(DataSaveBinary::Bound().GetInt(_key))) {}

int32_t VxSecureInt::val() const {
  bool tampered = false;
  auto v = static_cast<int32_t>(static_cast<int64_t>(_val.Get(&tampered)));
  if (tampered) UserBanControl::Suspect(_key, "int");
  return v;
}

void VxSecureInt::Write(int32_t value) {
  _val.Set(Word(value));
  DataSaveBinary::Bound().SetInt(_key, value);
  DataChangeEvent.Raise(value);
}

void VxSecureInt::val(int32_t value) { Write(value); }

void VxSecureInt::AddValue(int32_t amount) {
  int64_t sum = static_cast<int64_t>(val()) + amount;
  // 2147483647 plus 1 is held exactly in 64 bits, then clamped to 2147483647.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  Write(static_cast<int32_t>(sum));
  // Listeners get the amount asked for, even if the clamp applied less.
  AddEvent.Raise(amount);
}
