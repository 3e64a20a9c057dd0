#pragma once
// A stored value is trusted only within the range the game can reach. Loaders hold each one
// to its range: an out-of-range value (an edited, damaged or hostile save) is repaired to the
// nearest sound one and a warning names the key, the value found and the value kept.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>

namespace stored_range {

void Warn(std::string_view key, int64_t found, int64_t kept);

// The value held to [lo, hi], with a warning when it was outside.
template <std::integral T>
T Held(T value, T lo, T hi, std::string_view key) {
  T kept = std::clamp(value, lo, hi);
  if (kept != value) Warn(key, static_cast<int64_t>(value), static_cast<int64_t>(kept));
  return kept;
}

// Holds a holder's value to [lo, hi], writing it back only when it was repaired.
template <class Holder, std::integral T>
bool Hold(Holder& holder, T lo, T hi) {
  T value = holder.val();
  T kept = Held(value, lo, hi, holder.key());
  if (kept == value) return false;
  holder.val(kept);
  return true;
}

// a + b without wrapping round: the sum stops at the type's limits.
template <std::integral T>
T SaturatedAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace stored_range
