#include "values/MaskedWord.h"

#include <chrono>
#include <random>

uint64_t MaskedWord::Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

uint64_t MaskedWord::Random() {
  static uint64_t state = [] {
    std::random_device device;
    uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    return seed ^ static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }();
  state += 0x9e3779b97f4a7c15ull;
  return Mix(state);
}

MaskedWord::MaskedWord(uint64_t value) : key_(Random()) { Set(value); }

void MaskedWord::Set(uint64_t value) {
  mask_ = Random();
  goodMask_ = Random();
  masked_ = value ^ mask_;
  goodMasked_ = value ^ goodMask_;
  check_ = Mix(value ^ key_);
}

uint64_t MaskedWord::Get(bool* tampered) const {
  const uint64_t a = masked_ ^ mask_;
  const uint64_t b = goodMasked_ ^ goodMask_;
  const bool aHolds = Mix(a ^ key_) == check_;
  if (a == b && aHolds) {
    if (tampered) *tampered = false;
    return a;
  }
  const bool bHolds = Mix(b ^ key_) == check_;
  // Prefer the copy the check vouches for; with the check itself edited, both copies agree
  // on the value only if nothing else was touched, and the good copy is the better guess.
  const uint64_t good = bHolds ? b : (aHolds ? a : b);
  const_cast<MaskedWord*>(this)->Set(good);
  if (tampered) *tampered = true;
  return good;
}
