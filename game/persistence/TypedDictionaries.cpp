/*
 * Compares two sets of dictionaries for equality, matching floating-point values by their bit
 * patterns.
 */
#include "persistence/TypedDictionaries.h"

#include <bit>

namespace {

template <class F, class Bits>
bool SameBits(const TypedDictionaries::Dictionary<F>& a, const TypedDictionaries::Dictionary<F>& b) {
  if (a.size() != b.size()) return false;
  // Both maps are sorted by key, so equal ones match pair by pair; the size check keeps ib from
  // passing its end.
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || std::bit_cast<Bits>(ia->second) != std::bit_cast<Bits>(ib->second)) return false;
  }
  return true;
}

}  // namespace

bool TypedDictionaries::operator==(const TypedDictionaries& o) const {
  return _stringVal == o._stringVal && _intVal == o._intVal && _boolVal == o._boolVal &&
         SameBits<float, uint32_t>(_floatVal, o._floatVal) && _longVal == o._longVal &&
         SameBits<double, uint64_t>(_doubleVal, o._doubleVal) && _jsonStringVal == o._jsonStringVal;
}
