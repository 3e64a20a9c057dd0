#pragma once
// Two-pole state-variable filter in trapezoidal form: stable while its cutoff sweeps, which the
// filter envelopes do every few samples.
namespace sfxgen {

enum class FilterKind { kNone, kLowpass, kHighpass, kBandpass };

class StateVariableFilter {
 public:
  // Cutoff in Hz (kept inside 10 Hz .. 0.45·rate) and resonance Q.
  void Tune(double cutoffHz, double q);
  // Filters `count` samples in place.
  void Process(double* samples, int count, FilterKind kind);

 private:
  double k_ = 1.414;
  double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

}  // namespace sfxgen
