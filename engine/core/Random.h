#pragma once
// The uniform random source. Seeded once per run; tests seed it or replace it with a
// scripted source so that every roll is known.
#include <cstdint>
#include <functional>
#include <random>

namespace engine {

class Random {
 public:
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value() { return Range(0.0f, 1.0f); }

  static void Seed(uint64_t seed);
  // Every integer draw comes from `source(min, maxExclusive)` until reset with nullptr.
  using IntSource = std::function<int(int, int)>;
  static void SetIntSource(IntSource source);

 private:
  static std::mt19937_64& Engine();
};

}  // namespace engine
