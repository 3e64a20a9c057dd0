#pragma once
// Anti-tamper storage of one protected 64-bit value.
//
// A memory editor finds a value by searching for it and watching it change. So the value is
// never held as itself:
//   masked_     = value ^ mask_       (mask_ drawn afresh on every write)
//   goodMasked_ = value ^ goodMask_   (a second copy under its own fresh mask: the last good value)
//   check_      = Mix(value ^ key_)   (key_ drawn once per holder)
// A read decodes both copies and recomputes the check. If they do not all agree, the memory
// was edited from outside: the read yields the copy that still matches the check (the last
// value the game wrote), repairs the storage with fresh masks, and tells the caller, who
// queues a report for UserBanControl. The masks come from a generator of their own, so they
// never disturb the game's seeded random draws.
#include <cstdint>

class MaskedWord {
 public:
  explicit MaskedWord(uint64_t value = 0);

  void Set(uint64_t value);
  // The value; *tampered is set when the storage had been edited (the last good value is
  // returned then).
  uint64_t Get(bool* tampered) const;

  // Fresh mask bits and the mixing function, shared with MaskedBytes.
  static uint64_t Random();
  static uint64_t Mix(uint64_t x);

 private:
  friend struct ProtectedStorageAccess;  // tests edit the storage through it
  uint64_t key_;
  mutable uint64_t mask_ = 0, masked_ = 0, goodMask_ = 0, goodMasked_ = 0, check_ = 0;
};
