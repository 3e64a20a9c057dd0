#pragma once
// Arbitrary-precision signed integer for gold, prices, rewards and reserves.
// Decimal text in and out; GMP's low-level functions do the arithmetic.
//
// A value of up to kInline limbs (154 decimal digits) lives inside the object, so that the
// value operators (a + b, a * b of numbers up to 77 digits) need no memory of their own and
// cost little more than GMP working in place. Larger values move to the heap.
#include <gmp.h>

#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

class BigInt {
 public:
  BigInt() = default;
  BigInt(int64_t v);  // NOLINT(google-explicit-constructor): amounts mix freely with integers
  BigInt(int v) : BigInt(static_cast<int64_t>(v)) {}
  BigInt(const BigInt& o) { CopyFrom(o); }
  BigInt(BigInt&& o) noexcept {
    if (o.alloc_ > kInline) {
      heap_ = o.heap_;
      alloc_ = o.alloc_;
      o.alloc_ = kInline;
    } else {
      CopyLimbs(inline_, o.inline_, o.length());
    }
    size_ = o.size_;
    o.size_ = 0;
  }
  BigInt& operator=(const BigInt& o) {
    if (this != &o) CopyFrom(o);
    return *this;
  }
  BigInt& operator=(BigInt&& o) noexcept {
    if (this == &o) return *this;
    if (o.alloc_ > kInline) {
      Release();
      heap_ = o.heap_;
      alloc_ = o.alloc_;
      o.alloc_ = kInline;
    } else {
      CopyLimbs(limbs(), o.inline_, o.length());  // whatever room this one has is enough
    }
    size_ = o.size_;
    o.size_ = 0;
    return *this;
  }
  ~BigInt() { Release(); }

  // Decimal digits with an optional leading '-'; nothing for any other text.
  static std::optional<BigInt> Parse(std::string_view text);
  // Like Parse, but throws std::invalid_argument naming the text.
  static BigInt FromString(std::string_view text);

  std::string ToString() const;
  bool IsZero() const { return size_ == 0; }
  int Sign() const { return size_ < 0 ? -1 : size_ > 0 ? 1 : 0; }
  // The value when it fits into 64 bits, else the nearest bound.
  int64_t ToInt64Saturated() const;
  double ToDouble() const;

  BigInt operator-() const {
    BigInt r = *this;
    r.size_ = -r.size_;
    return r;
  }
  BigInt& operator+=(const BigInt& o) {
    Add(*this, *this, o, false);
    return *this;
  }
  BigInt& operator-=(const BigInt& o) {
    Add(*this, *this, o, true);
    return *this;
  }
  BigInt& operator*=(const BigInt& o) {
    Mul(*this, *this, o);
    return *this;
  }
  // Truncating division; throws std::domain_error on division by zero.
  BigInt& operator/=(const BigInt& o);
  // The value operators write their result straight into a new value: no operand is copied.
  friend BigInt operator+(const BigInt& a, const BigInt& b) {
    BigInt r;
    Add(r, a, b, false);
    return r;
  }
  friend BigInt operator-(const BigInt& a, const BigInt& b) {
    BigInt r;
    Add(r, a, b, true);
    return r;
  }
  friend BigInt operator*(const BigInt& a, const BigInt& b) {
    BigInt r;
    Mul(r, a, b);
    return r;
  }
  friend BigInt operator/(const BigInt& a, const BigInt& b) {
    BigInt r = a;
    return r /= b;
  }

  friend bool operator==(const BigInt& a, const BigInt& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
    int c = Compare(a, b);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

  // A compact byte form: a sign byte ('+' or '-') and the magnitude, least significant byte
  // first. FromBytes reads it back; anything else gives nothing.
  std::string ToBytes() const;
  static std::optional<BigInt> FromBytes(std::string_view bytes);

 private:
  static constexpr int kInline = 8;

  const mp_limb_t* limbs() const { return alloc_ > kInline ? heap_ : inline_; }
  mp_limb_t* limbs() { return alloc_ > kInline ? heap_ : inline_; }
  int length() const { return size_ < 0 ? -size_ : size_; }
  // Room for n limbs; the value's limbs are kept only when `keep`.
  mp_limb_t* Reserve(int n, bool keep) { return n <= alloc_ ? limbs() : Grow(n, keep); }
  mp_limb_t* Grow(int n, bool keep);
  void CopyFrom(const BigInt& o) {
    int n = o.length();
    mp_limb_t* p = Reserve(n, false);
    if (n <= kInline) {
      CopyLimbs(p, o.limbs(), n);
    } else {
      std::memcpy(p, o.limbs(), static_cast<size_t>(n) * sizeof(mp_limb_t));
    }
    size_ = o.size_;
  }
  // A few limbs, one word at a time: they were just written one word at a time, and wider
  // loads of them would wait for those writes to drain (the compiler is kept from merging the
  // copies into wide ones).
  static void CopyLimbs(mp_limb_t* to, const mp_limb_t* from, int n) {
    for (int i = 0; i < n; ++i) {
      to[i] = from[i];
      asm("" ::: "memory");
    }
  }
  void Release() {
    if (alloc_ > kInline) delete[] heap_;
  }
  // A read-only GMP view of the value, for GMP's integer functions.
  mpz_srcptr View(mpz_t view) const;
  void Assign(mpz_srcptr z);

  static void Add(BigInt& r, const BigInt& a, const BigInt& b, bool subtract);
  static void Mul(BigInt& r, const BigInt& a, const BigInt& b);
  static int Compare(const BigInt& a, const BigInt& b);

  int size_ = 0;  // limbs in use, negative for a negative value (GMP's convention)
  int alloc_ = kInline;
  union {
    mp_limb_t inline_[kInline];
    mp_limb_t* heap_;
  };
};
