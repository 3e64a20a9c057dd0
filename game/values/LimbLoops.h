#pragma once
// The loops under BigInt's + and -: n ≥ 1 limbs of x and y added (or subtracted) into r, which
// may be either of them, giving the carry (borrow) out. On x86-64 one assembly loop serves both,
// written once over its one differing instruction; elsewhere the portable loops do the work.
// The portable ones are compiled everywhere, so the desktop's tests hold them against the
// assembly and GMP too (and at the browser's 32-bit limb width).
#include <gmp.h>

#include <type_traits>

namespace limb_loops {

// Any limb width: a carry is a sum that wrapped below an addend. Both limbs are read before the
// write, so r may be x or y.
template <class Limb>
Limb PortableAddN(Limb* r, const Limb* x, const Limb* y, long n) {
  // Narrower limbs would be promoted to int, and their sums would not wrap.
  static_assert(std::is_unsigned_v<Limb> && sizeof(Limb) >= sizeof(unsigned));
  Limb carry = 0;
  for (long i = 0; i < n; ++i) {
    const Limb a = x[i], s = a + y[i], t = s + carry;
    carry = static_cast<Limb>((s < a) | (t < s));
    r[i] = t;
  }
  return carry;
}
template <class Limb>
Limb PortableSubN(Limb* r, const Limb* x, const Limb* y, long n) {
  static_assert(std::is_unsigned_v<Limb> && sizeof(Limb) >= sizeof(unsigned));
  Limb borrow = 0;
  for (long i = 0; i < n; ++i) {
    const Limb a = x[i], b = y[i], d = a - b, t = d - borrow;
    borrow = static_cast<Limb>((a < b) | (d < borrow));
    r[i] = t;
  }
  return borrow;
}

#if defined(__x86_64__)
// The carry stays in the flag from one limb to the next (lea and dec leave it alone), as in
// GMP's own loops: the compiler's add-with-carry builtins pass it through a register, and a
// spilled sum, at every limb. INSN is adcq or sbbq; the closing sbbq turns the flag into 0 or -1.
#define DS_CARRY_LOOP(NAME, INSN)                                                     \
  inline mp_limb_t NAME(mp_limb_t* r, const mp_limb_t* x, const mp_limb_t* y, long n) { \
    mp_limb_t t, carry;                                                               \
    long i = 0;                                                                       \
    asm("clc\n"                                                                       \
        "1:\n\t"                                                                      \
        "movq (%[x],%[i],8), %[t]\n\t" INSN                                           \
        " (%[y],%[i],8), %[t]\n\t"                                                    \
        "movq %[t], (%[r],%[i],8)\n\t"                                                \
        "leaq 1(%[i]), %[i]\n\t"                                                      \
        "decq %[n]\n\t"                                                               \
        "jnz 1b\n\t"                                                                  \
        "sbbq %[c], %[c]"                                                             \
        : [t] "=&r"(t), [i] "+&r"(i), [n] "+&r"(n), [c] "=&r"(carry)                  \
        : [x] "r"(x), [y] "r"(y), [r] "r"(r)                                          \
        : "cc", "memory");                                                            \
    return carry & 1;                                                                 \
  }
DS_CARRY_LOOP(AddN, "adcq")
DS_CARRY_LOOP(SubN, "sbbq")
#undef DS_CARRY_LOOP
#else
inline mp_limb_t AddN(mp_limb_t* r, const mp_limb_t* x, const mp_limb_t* y, long n) { return PortableAddN(r, x, y, n); }
inline mp_limb_t SubN(mp_limb_t* r, const mp_limb_t* x, const mp_limb_t* y, long n) { return PortableSubN(r, x, y, n); }
#endif

}  // namespace limb_loops
