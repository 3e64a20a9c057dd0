#include "values/BigInt.h"

#include "values/LimbLoops.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

static_assert(GMP_NAIL_BITS == 0, "limbs are used whole");

namespace {

constexpr bool kWideLimbs = GMP_NUMB_BITS == 64;

}  // namespace

BigInt::BigInt(int64_t v) {
  if (v == 0) return;
  // Negating after the cast is defined for the smallest int64_t too and gives 2^63; negating v
  // itself would overflow.
  uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  if constexpr (kWideLimbs) {
    inline_[0] = static_cast<mp_limb_t>(m);
    size_ = 1;
  } else {
    inline_[0] = static_cast<mp_limb_t>(m & 0xffffffffu);
    inline_[1] = static_cast<mp_limb_t>(m >> 32);
    // 5 takes one 32-bit limb and 2^32 takes two: a zero high limb must not be counted.
    size_ = inline_[1] != 0 ? 2 : 1;
  }
  if (v < 0) size_ = -size_;
}

// Reserve comes here only when n exceeds alloc_. Room at least doubles (9 limbs asked of 8 gives
// 16), so a steadily growing value is not moved at each step. Pointers taken from limbs() before
// the call are stale afterwards.
mp_limb_t* BigInt::Grow(int n, bool keep) {
  int room = std::max(n, alloc_ * 2);
  auto* p = new mp_limb_t[static_cast<size_t>(room)];
  // The old limbs are read before heap_ is written: inline_ and heap_ share their storage.
  if (keep && size_ != 0) std::memcpy(p, limbs(), static_cast<size_t>(length()) * sizeof(mp_limb_t));
  // alloc_ still holds the old room here, which tells whether heap_ is an owned block or just
  // inline limbs.
  if (alloc_ > kInline) delete[] heap_;
  heap_ = p;
  alloc_ = room;
  return p;
}

// The view borrows this object's limbs: it must not be cleared, and it is stale once the value
// changes.
mpz_srcptr BigInt::View(mpz_t view) const { return mpz_roinit_n(view, limbs(), size_); }

void BigInt::Assign(mpz_srcptr z) {
  int n = static_cast<int>(mpz_size(z));
  mp_limb_t* p = Reserve(n, false);
  if (n > 0) std::memcpy(p, mpz_limbs_read(z), static_cast<size_t>(n) * sizeof(mp_limb_t));
  size_ = mpz_sgn(z) < 0 ? -n : n;
}

namespace {

using limb_loops::AddN;
using limb_loops::SubN;

// Magnitudes of a few limbs are added and subtracted here: a call into GMP costs more than the
// work. Both allow r == x (in place), and xn ≥ yn ≥ 1.
mp_limb_t AddLimbs(mp_limb_t* r, const mp_limb_t* x, int xn, const mp_limb_t* y, int yn) {
  if constexpr (!kWideLimbs) {
    return mpn_add(r, x, xn, y, yn);
  } else {
    mp_limb_t carry = AddN(r, x, y, yn);
    int i = yn;
    // The carry climbs only through limbs that wrap to zero. Adding {1} to {max, 5} leaves 0 with
    // a carry, then 5 becomes 6 and the loop stops.
    for (; carry != 0 && i < xn; ++i) {
      r[i] = x[i] + 1;
      carry = r[i] == 0;
    }
    // In place, the limbs above are already there.
    if (r != x) {
      for (; i < xn; ++i) r[i] = x[i];
    }
    return carry;
  }
}

// |x| ≥ |y|: nothing is left to borrow at the end.
void SubLimbs(mp_limb_t* r, const mp_limb_t* x, int xn, const mp_limb_t* y, int yn) {
  if constexpr (!kWideLimbs) {
    mpn_sub(r, x, xn, y, yn);
  } else {
    mp_limb_t borrow = SubN(r, x, y, yn);
    int i = yn;
    for (; borrow != 0 && i < xn; ++i) {
      const mp_limb_t v = x[i];  // read first: r may be x
      r[i] = v - 1;
      borrow = v == 0;
    }
    if (r != x) {
      for (; i < xn; ++i) r[i] = x[i];
    }
  }
}

int CompareLimbs(const mp_limb_t* x, const mp_limb_t* y, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

// Works out a + b, or a - b by flipping b's sign. For 5 - 8 the signs differ and 8 is the larger
// magnitude, so the operands swap, 8 - 5 leaves 3, and the sign that came with 8 makes it -3.
void BigInt::Add(BigInt& r, const BigInt& a, const BigInt& b, bool subtract) {
  const int as = a.size_, bs = subtract ? -b.size_ : b.size_;
  if (bs == 0) {
    if (&r != &a) r = a;
    return;
  }
  if (as == 0) {
    if (&r != &b) r = b;
    // The copy brought b's own sign; bs has the flipped one when subtracting, so 0 - 7 gives -7.
    r.size_ = bs;
    return;
  }
  const bool sameSign = (as < 0) == (bs < 0);
  // The operand of the larger magnitude first; its sign is the result's.
  const BigInt* x = &a;
  const BigInt* y = &b;
  int xs = as, ys = bs;
  const int an = a.length(), bn = b.length();
  if (an < bn || (!sameSign && an == bn && CompareLimbs(a.limbs(), b.limbs(), an) < 0)) {
    std::swap(x, y);
    std::swap(xs, ys);
  }
  const int xn = xs < 0 ? -xs : xs, yn = ys < 0 ? -ys : ys;
  // When the result is also an operand its limbs are kept as it grows.
  mp_limb_t* rp = r.Reserve(xn + 1, &r == x || &r == y);
  // Fetched after Reserve, since growing r frees its old limbs when r is also an operand.
  const mp_limb_t* xp = x->limbs();
  const mp_limb_t* yp = y->limbs();
  int n = xn;
  if (sameSign) {
    mp_limb_t carry = AddLimbs(rp, xp, xn, yp, yn);
    rp[xn] = carry;
    n += carry != 0;
  } else {
    // Equal magnitudes cancel to all zero limbs; the trimming then takes n to 0, the single form
    // of zero.
    SubLimbs(rp, xp, xn, yp, yn);
    while (n > 0 && rp[n - 1] == 0) --n;
  }
  r.size_ = xs < 0 ? -n : n;
}

void BigInt::Mul(BigInt& r, const BigInt& a, const BigInt& b) {
  int an = a.length(), bn = b.length();
  if (an == 0 || bn == 0) {
    r.size_ = 0;
    return;
  }
  const bool negative = (a.size_ < 0) != (b.size_ < 0);
  const BigInt* x = &a;
  const BigInt* y = &b;
  // mpn_mul requires the longer operand first.
  if (an < bn) {
    std::swap(x, y);
    std::swap(an, bn);
  }
  const int n = an + bn;
  int m = n;
  if (&r == &a || &r == &b) {
    // GMP multiplies into memory apart from both operands.
    mp_limb_t local[2 * kInline];
    std::vector<mp_limb_t> big;
    mp_limb_t* tp = local;
    if (n > 2 * kInline) {
      big.resize(static_cast<size_t>(n));
      tp = big.data();
    }
    mpn_mul(tp, x->limbs(), an, y->limbs(), bn);
    // A product fills an + bn limbs or one fewer: 3 * 4 gives the limbs {12, 0}, so m drops from 2
    // to 1.
    m -= tp[n - 1] == 0;
    mp_limb_t* rp = r.Reserve(m, false);
    std::memcpy(rp, tp, static_cast<size_t>(m) * sizeof(mp_limb_t));
  } else {
    mp_limb_t* rp = r.Reserve(n, false);
    mpn_mul(rp, x->limbs(), an, y->limbs(), bn);
    m -= rp[n - 1] == 0;
  }
  r.size_ = negative ? -m : m;
}

int BigInt::Compare(const BigInt& a, const BigInt& b) {
  // Signed sizes already order values of different sign or length.
  if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
  int n = a.length();
  if (n == 0) return 0;
  int c = CompareLimbs(a.limbs(), b.limbs(), n);
  if (c == 0) return 0;
  // Between negatives the larger magnitude is the smaller value: for -3 and -5, c is -1 and the
  // result 1.
  return (c > 0) == (a.size_ > 0) ? 1 : -1;
}

std::optional<BigInt> BigInt::Parse(std::string_view text) {
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() == start) return std::nullopt;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  std::string_view digits = text.substr(start);
  if (digits.size() <= 18) {  // fits into 63 bits: no trip through GMP
    int64_t v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return BigInt(start ? -v : v);
  }
  mpz_t z;
  // The digits were checked above, so the conversion cannot fail.
  mpz_init_set_str(z, std::string(text).c_str(), 10);
  BigInt r;
  r.Assign(z);
  mpz_clear(z);
  return r;
}

BigInt BigInt::FromString(std::string_view text) {
  auto v = Parse(text);
  if (!v) throw std::invalid_argument("not a decimal integer: '" + std::string(text) + "'");
  return *v;
}

std::string BigInt::ToString() const {
  if (kWideLimbs && length() <= 1) {
    char buf[24];
    char* p = buf;
    if (size_ < 0) *p++ = '-';
    auto [end, ec] = std::to_chars(p, buf + sizeof buf, static_cast<uint64_t>(size_ == 0 ? 0 : limbs()[0]));
    return std::string(buf, end);
  }
  mpz_t view;
  mpz_srcptr z = View(view);
  // mpz_sizeinbase leaves out the sign and may be one too high; the two extra bytes hold a '-' and
  // the closing zero.
  std::string out(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(out.data(), 10, z);
  out.resize(std::strlen(out.c_str()));
  return out;
}

int64_t BigInt::ToInt64Saturated() const {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  if (size_ == 0) return 0;
  uint64_t m = 0;
  int n = length();
  if (n * GMP_NUMB_BITS > 64) return size_ > 0 ? kMax : kMin;  // kept without leading zero limbs
  for (int i = n - 1; i >= 0; --i) {
    if constexpr (kWideLimbs) {
      m = static_cast<uint64_t>(limbs()[i]);
    } else {
      m = (m << 32) | static_cast<uint64_t>(limbs()[i]);
    }
  }
  if (size_ > 0) return m > static_cast<uint64_t>(kMax) ? kMax : static_cast<int64_t>(m);
  // A magnitude of 2^63 is handled here because it has no positive int64_t to negate.
  if (m >= static_cast<uint64_t>(kMax) + 1) return kMin;
  return -static_cast<int64_t>(m);
}

double BigInt::ToDouble() const {
  mpz_t view;
  return mpz_get_d(View(view));
}

BigInt& BigInt::operator/=(const BigInt& o) {
  if (o.IsZero()) throw std::domain_error("division by zero");
  mpz_t q, a, b;
  mpz_init(q);
  // The quotient gets memory of its own, as both views still read the operands' limbs and o may be
  // this object.
  mpz_tdiv_q(q, View(a), o.View(b));
  Assign(q);
  mpz_clear(q);
  return *this;
}

// 300 becomes '+', 0x2c, 0x01, and zero a lone '+'. Shifting bytes out makes the form independent
// of limb width and byte order.
std::string BigInt::ToBytes() const {
  // The limbs' bytes from the least significant one, without the top's zero bytes.
  const int n = length();
  std::string out(1 + static_cast<size_t>(n) * sizeof(mp_limb_t), '\0');
  out[0] = Sign() < 0 ? '-' : '+';
  size_t used = 1;
  const mp_limb_t* p = limbs();
  for (int i = 0; i < n; ++i) {
    mp_limb_t v = p[i];
    for (size_t k = 0; k < sizeof(mp_limb_t); ++k) {
      out[1 + static_cast<size_t>(i) * sizeof(mp_limb_t) + k] = static_cast<char>(v & 0xffu);
      v >>= 8;
    }
  }
  used = out.size();
  while (used > 1 && out[used - 1] == '\0') --used;
  out.resize(used);
  return out;
}

std::optional<BigInt> BigInt::FromBytes(std::string_view bytes) {
  if (bytes.empty() || (bytes[0] != '+' && bytes[0] != '-')) return std::nullopt;
  std::string_view magnitude = bytes.substr(1);
  while (!magnitude.empty() && magnitude.back() == '\0') magnitude.remove_suffix(1);
  BigInt r;
  // Rounded up to whole limbs: nine bytes need two 64-bit limbs, and the missing high bytes are
  // read as zero.
  const int n = static_cast<int>((magnitude.size() + sizeof(mp_limb_t) - 1) / sizeof(mp_limb_t));
  mp_limb_t* p = r.Reserve(n, false);
  for (int i = 0; i < n; ++i) {
    mp_limb_t v = 0;
    for (size_t k = sizeof(mp_limb_t); k-- > 0;) {
      size_t at = static_cast<size_t>(i) * sizeof(mp_limb_t) + k;
      v = (v << 8) | (at < magnitude.size() ? static_cast<uint8_t>(magnitude[at]) : 0u);
    }
    p[i] = v;
  }
  r.size_ = bytes[0] == '-' ? -n : n;
  return r;
}
