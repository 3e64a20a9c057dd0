#pragma once
// Arbitrary-precision signed integer for gold, prices, rewards and reserves.
// Decimal text in and out; GMP does the arithmetic.
#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class BigInt {
 public:
  BigInt() = default;
  BigInt(int64_t v);  // NOLINT(google-explicit-constructor): amounts mix freely with integers
  BigInt(int v) : BigInt(static_cast<int64_t>(v)) {}

  // Decimal digits with an optional leading '-'; nothing for any other text.
  static std::optional<BigInt> Parse(std::string_view text);
  // Like Parse, but throws std::invalid_argument naming the text.
  static BigInt FromString(std::string_view text);

  std::string ToString() const { return value_.get_str(10); }
  bool IsZero() const { return sgn(value_) == 0; }
  int Sign() const { return sgn(value_); }
  // The value when it fits into 64 bits, else the nearest bound.
  int64_t ToInt64Saturated() const;
  double ToDouble() const { return value_.get_d(); }

  BigInt operator-() const { return BigInt(mpz_class(-value_)); }
  BigInt& operator+=(const BigInt& o) { value_ += o.value_; return *this; }
  BigInt& operator-=(const BigInt& o) { value_ -= o.value_; return *this; }
  BigInt& operator*=(const BigInt& o) { value_ *= o.value_; return *this; }
  // Truncating division; throws std::domain_error on division by zero.
  BigInt& operator/=(const BigInt& o);
  friend BigInt operator+(BigInt a, const BigInt& b) { return a += b; }
  friend BigInt operator-(BigInt a, const BigInt& b) { return a -= b; }
  friend BigInt operator*(BigInt a, const BigInt& b) { return a *= b; }
  friend BigInt operator/(BigInt a, const BigInt& b) { return a /= b; }

  friend bool operator==(const BigInt& a, const BigInt& b) { return cmp(a.value_, b.value_) == 0; }
  friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
    int c = cmp(a.value_, b.value_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

  const mpz_class& raw() const { return value_; }

  // A compact byte form: a sign byte ('+' or '-') and the magnitude, least significant byte
  // first. FromBytes reads it back; anything else gives nothing.
  std::string ToBytes() const;
  static std::optional<BigInt> FromBytes(std::string_view bytes);

 private:
  explicit BigInt(mpz_class v) : value_(std::move(v)) {}
  mpz_class value_;
};
