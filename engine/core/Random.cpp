/*
 * Draws numbers from one process-wide engine, or, for integers, from a replacement source while
 * one is set. Float draws do not consult that source, so a test that needs them repeatable has to
 * call Seed.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
Random::IntSource g_source;
}

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }
void Random::SetIntSource(IntSource source) { g_source = std::move(source); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  if (g_source) return g_source(minInclusive, maxExclusive);
  // The distribution includes both ends, hence the − 1: Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Engine());
}

}  // namespace engine
