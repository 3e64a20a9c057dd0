#pragma once
// White noise from a fixed seed (SplitMix64), so every render draws the same values.
#include <cstdint>

namespace sfxgen {

class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed) : state_(seed) {}

  uint64_t NextBits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1).
  double Sample() { return Unit() * 2.0 - 1.0; }

  // A seed for a sub-stream (a layer of a note, a note of a part).
  static uint64_t Derive(uint64_t seed, uint64_t salt) {
    NoiseSource mix(seed ^ (salt * 0xD6E8FEB86659FD93ull));
    return mix.NextBits();
  }

 private:
  uint64_t state_;
};

}  // namespace sfxgen
