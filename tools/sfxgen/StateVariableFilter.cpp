/*
 * Tune turns a cutoff and Q into coefficients, and Process runs samples through two integrator
 * states that carry over between calls, so a sound can be filtered block by block with Tune called
 * in between.
 */
#include "StateVariableFilter.h"

#include <algorithm>

#include "DspMath.h"

namespace sfxgen {

void StateVariableFilter::Tune(double cutoffHz, double q) {
  const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
  const double g = TanHalfCycles(cutoff / kSampleRate);
  // The floor of 0.1 avoids a division by zero and caps the damping at 10.
  k_ = 1.0 / std::max(q, 0.1);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void StateVariableFilter::Process(double* samples, int count, FilterKind kind) {
  for (int i = 0; i < count; ++i) {
    const double x = samples[i];
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (kind) {
      case FilterKind::kLowpass:
        samples[i] = v2;
        break;
      case FilterKind::kHighpass:
        samples[i] = x - k_ * v1 - v2;
        break;
      case FilterKind::kBandpass:
        samples[i] = k_ * v1;  // unity gain at the centre, whatever the Q
        break;
      case FilterKind::kNone:
        break;
    }
  }
}

}  // namespace sfxgen
