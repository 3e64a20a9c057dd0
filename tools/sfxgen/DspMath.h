#pragma once
// Math for the synthesiser written out in plain arithmetic, so a render gives the same bytes
// whatever libm the machine has (it takes only floor, frexp and ldexp, which are exact).
// The functions the sample loops call are inline.
#include <cmath>
#include <cstdint>
#include <limits>

namespace sfxgen {

inline constexpr double kSampleRate = 44100.0;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kLn2 = 0.69314718055994530942;

// floor without a library call for the phases and times the synthesiser reduces.
inline double Floor(double x) {
  if (!(x > -1e15 && x < 1e15)) return std::floor(x);
  const double truncated = static_cast<double>(static_cast<int64_t>(x));
  return truncated > x ? truncated - 1.0 : truncated;
}

namespace detail {
// Odd Taylor terms of sine up to x^15: within 1e-11 on [-pi/2, pi/2], far below a 16-bit step.
inline double SinQuarter(double x) {
  // 1/(2k+1)! for k = 0..7.
  constexpr double kInvFactorial[] = {1.0,
                                      1.0 / 6.0,
                                      1.0 / 120.0,
                                      1.0 / 5040.0,
                                      1.0 / 362880.0,
                                      1.0 / 39916800.0,
                                      1.0 / 6227020800.0,
                                      1.0 / 1307674368000.0};
  const double x2 = x * x;
  double p = kInvFactorial[7];
  for (int k = 6; k >= 0; --k) p = kInvFactorial[k] - x2 * p;
  return x * p;
}

}  // namespace detail

// sin(2·pi·cycles) and cos(2·pi·cycles); whole cycles are dropped exactly first.
inline double SinCycles(double cycles) {
  double r = cycles - Floor(cycles);  // [0, 1)
  if (r >= 0.5) r -= 1.0;             // [-0.5, 0.5)
  if (r > 0.25) {
    r = 0.5 - r;
  } else if (r < -0.25) {
    r = -0.5 - r;
  }
  return detail::SinQuarter(r * 2.0 * kPi);
}

inline double CosCycles(double cycles) { return SinCycles(cycles + 0.25); }

inline double Exp(double x) {
  if (x < -745.0) return 0.0;
  if (x > 709.0) return std::numeric_limits<double>::infinity();
  // x = k·ln2 + r with |r| <= ln2/2; ln2 split so that k·hi is exact.
  constexpr double kLn2Hi = 6.93147180369123816490e-01;
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  const double k = Floor(x * (1.0 / kLn2) + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  // Taylor to r^12: the next term is below 1e-14 for |r| <= 0.35.
  constexpr double kInv[] = {0.0,     1.0,     1.0 / 2, 1.0 / 3,  1.0 / 4,  1.0 / 5, 1.0 / 6,
                             1.0 / 7, 1.0 / 8, 1.0 / 9, 1.0 / 10, 1.0 / 11, 1.0 / 12};
  double p = 1.0;
  for (int n = 12; n >= 1; --n) p = 1.0 + p * r * kInv[n];
  return std::ldexp(p, static_cast<int>(k));
}

// tan(pi·fraction) for fraction in [0, 0.5): the prewarped gain of a filter.
double TanHalfCycles(double fraction);
// Natural logarithm of x > 0.
double Log(double x);
inline double Exp2(double x) { return Exp(x * kLn2); }
inline double Log2(double x) { return Log(x) / kLn2; }
inline double DbToGain(double db) { return Exp(db * (Log(10.0) / 20.0)); }
inline double GainToDb(double gain) { return 20.0 * Log(gain) / Log(10.0); }
// Frequency ratio of an interval in semitones.
inline double SemitoneRatio(double semitones) { return Exp2(semitones / 12.0); }

}  // namespace sfxgen
