/*
 * Works out the tangent from the header's sine and cosine, and the logarithm from an exponent
 * split and a series.
 */
#include "DspMath.h"

#include <cmath>
#include <limits>

namespace sfxgen {

double TanHalfCycles(double fraction) {
  const double c = fraction * 0.5;
  return SinCycles(c) / CosCycles(c);
}

double Log(double x) {
  if (!(x > 0.0)) return -std::numeric_limits<double>::infinity();
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  // Centring m around 1 keeps s small enough for fifteen terms. For x = 8, frexp gives 0.5 and 4,
  // which become 1 and 3, so the result is 3 ln 2.
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    e -= 1;
  }
  // log m = 2 atanh(s) with s = (m-1)/(m+1), |s| <= 0.172.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double sum = 0.0;
  for (int k = 14; k >= 0; --k) sum = 1.0 / (2 * k + 1) + s2 * sum;
  return e * kLn2 + 2.0 * s * sum;
}

}  // namespace sfxgen
