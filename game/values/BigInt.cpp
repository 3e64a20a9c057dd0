#include "values/BigInt.h"

#include <limits>
#include <stdexcept>

BigInt::BigInt(int64_t v) {
  if constexpr (sizeof(long) == sizeof(int64_t)) {
    value_ = static_cast<long>(v);  // the common case: a long holds it
    return;
  }
  // Elsewhere mpz_class has no int64 constructor; go through two 32-bit halves.
  bool negative = v < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  value_ = static_cast<unsigned long>(magnitude >> 32);
  value_ <<= 32;
  value_ += static_cast<unsigned long>(magnitude & 0xffffffffu);
  if (negative) value_ = -value_;
}

std::optional<BigInt> BigInt::Parse(std::string_view text) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() == start) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  return BigInt(mpz_class(std::string(text), 10));
}

BigInt BigInt::FromString(std::string_view text) {
  auto v = Parse(text);
  if (!v) throw std::invalid_argument("not a decimal integer: '" + std::string(text) + "'");
  return *v;
}

int64_t BigInt::ToInt64Saturated() const {
  static const BigInt kMax(std::numeric_limits<int64_t>::max());
  static const BigInt kMin(std::numeric_limits<int64_t>::min());
  if (*this >= kMax) return std::numeric_limits<int64_t>::max();
  if (*this <= kMin) return std::numeric_limits<int64_t>::min();
  if constexpr (sizeof(long) == sizeof(int64_t)) return mpz_get_si(value_.get_mpz_t());
  return std::stoll(ToString());
}

BigInt& BigInt::operator/=(const BigInt& o) {
  if (o.IsZero()) throw std::domain_error("division by zero");
  mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), o.value_.get_mpz_t());
  return *this;
}

std::string BigInt::ToBytes() const {
  size_t count = (mpz_sizeinbase(value_.get_mpz_t(), 2) + 7) / 8;
  std::string out(1 + count, '\0');
  out[0] = Sign() < 0 ? '-' : '+';
  size_t written = 0;
  if (!IsZero()) mpz_export(out.data() + 1, &written, -1, 1, 0, 0, value_.get_mpz_t());
  out.resize(1 + written);
  return out;
}

std::optional<BigInt> BigInt::FromBytes(std::string_view bytes) {
  if (bytes.empty() || (bytes[0] != '+' && bytes[0] != '-')) return std::nullopt;
  mpz_class v;
  if (bytes.size() > 1) mpz_import(v.get_mpz_t(), bytes.size() - 1, -1, 1, 0, 0, bytes.data() + 1);
  if (bytes[0] == '-') v = -v;
  return BigInt(std::move(v));
}
