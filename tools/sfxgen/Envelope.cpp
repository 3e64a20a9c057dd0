/*
 * Produces a note's level sample by sample, with a running counter choosing the stage. The
 * constructor turns seconds into sample counts and starts the cosine recurrences. Next has to be
 * called once per sample in order, since the curves and the decay move on only when they are read.
 */
#include "Envelope.h"

#include <algorithm>

#include "DspMath.h"

namespace sfxgen {

namespace {
int Samples(double seconds) { return static_cast<int>(Floor(seconds * kSampleRate + 0.5)); }
}  // namespace

void Envelope::Cosine::Start(double stepCycles) {
  const double c = CosCycles(stepCycles);
  before = c;  // cos(-step)
  now = 1.0;
  twiceCos = 2.0 * c;
}

Envelope::Envelope(const EnvelopeSettings& settings, double gateSeconds)
    : attack_(Samples(settings.attack)),
      hold_(Samples(settings.hold)),
      gate_(Samples(gateSeconds)),
      release_(std::max(1, Samples(settings.release))),
      sustain_(settings.sustain),
      decayStep_(settings.decay > 0.0 ? Exp(-Log(10.0) / (settings.decay * kSampleRate)) : 1.0) {
  // Half a cycle across the stage takes the cosine from 1 to -1, so the attack rises from 0 to 1.
  // A zero attack is skipped to avoid dividing by zero; the release is at least one sample.
  if (attack_ > 0) attackCurve_.Start(0.5 / attack_);
  releaseCurve_.Start(0.5 / release_);
}

double Envelope::LevelBeforeRelease() {
  if (n_ < attack_) return 0.5 - 0.5 * attackCurve_.Next();
  if (n_ < attack_ + hold_) return 1.0;
  const double level = sustain_ + (1.0 - sustain_) * decayLeft_;
  // After `decay` seconds these steps multiply to a tenth: with sustain 0.5 the level has then
  // fallen from 1 to 0.55.
  decayLeft_ *= decayStep_;
  return level;
}

double Envelope::Next() {
  double level = 0.0;
  // A gate shorter than the attack starts the release mid-rise, and the rise carries on under the
  // fade.
  if (n_ < gate_) {
    level = LevelBeforeRelease();
  } else if (n_ < gate_ + release_) {
    // The curve keeps going under the fade, so a bell rings on while it dies away.
    level = LevelBeforeRelease() * (0.5 + 0.5 * releaseCurve_.Next());
  }
  ++n_;
  return level;
}

void Envelope::Fill(double* levels, int count) {
  for (int i = 0; i < count; ++i) levels[i] = Next();
}

}  // namespace sfxgen
