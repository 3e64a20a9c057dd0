#pragma once
// Amplitude envelope of one layer: a smooth attack, an optional hold, an exponential decay to
// the sustain level, and from the end of the note's gate a smooth release laid over that curve
// that ends at zero, so neither end of a note clicks.
namespace sfxgen {

struct EnvelopeSettings {
  double attack = 0.005;  // seconds, raised-cosine rise
  double hold = 0.0;      // seconds at full level after the attack
  double decay = 0.0;     // seconds to fall 20 dB toward sustain; 0 keeps full level
  double sustain = 1.0;   // level held until the note's gate ends
  double release = 0.05;  // seconds, raised-cosine fade after the gate
};

class Envelope {
 public:
  Envelope(const EnvelopeSettings& settings, double gateSeconds);
  // Samples until the release has ended.
  int Length() const { return gate_ + release_; }
  double Next();
  void Fill(double* levels, int count);

 private:
  // cos(n·step) for n = 0, 1, 2, ... by the two-term recurrence: a multiply and a subtract
  // per sample instead of a cosine.
  struct Cosine {
    void Start(double step);
    double Next() {
      const double value = now;
      const double next = twiceCos * now - before;
      before = now;
      now = next;
      return value;
    }
    double before = 1.0, now = 1.0, twiceCos = 2.0;
  };
  double LevelBeforeRelease();

  int attack_;
  int hold_;
  int gate_;
  int release_;
  double sustain_;
  double decayStep_;
  double decayLeft_ = 1.0;
  Cosine attackCurve_, releaseCurve_;
  int n_ = 0;
};

}  // namespace sfxgen
