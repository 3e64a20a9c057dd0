#pragma once
// An instrument is a stack of layers, each an oscillator (sine, triangle, saw, square or noise)
// with its own pitch envelope, vibrato, frequency modulation, filter sweep, tremolo and
// amplitude envelope. Effects and music parts both play notes on instruments.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Envelope.h"
#include "Glide.h"
#include "StateVariableFilter.h"

namespace sfxgen {

enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise };

struct LayerSettings {
  Wave wave = Wave::kSine;
  double pulseWidth = 0.5;  // square only
  double freq = 0.0;        // fixed Hz; 0 follows the note
  double ratio = 1.0;       // multiple of the note frequency
  double cents = 0.0;       // detune
  Glide pitch;              // semitones added over time
  double vibratoRate = 0.0;
  double vibratoCents = 0.0;
  double vibratoDelay = 0.0;  // seconds for the vibrato to fade in
  double fmRatio = 0.0;       // sine modulator at this multiple; 0 turns it off
  Glide fmIndex;              // modulation depth in radians
  FilterKind filter = FilterKind::kNone;
  Glide cutoff;  // log2 of Hz, or of a multiple of the layer frequency with keyTrack
  bool keyTrack = false;
  double resonance = 0.707;
  int stages = 1;  // 2 doubles the slope
  double tremoloDepth = 0.0;
  Glide tremoloRate;
  EnvelopeSettings env;
  double gain = 1.0;
  double delay = 0.0;  // seconds after the note starts
};

class Instrument {
 public:
  static Instrument Read(const nlohmann::json& json, const std::string& path);

  // Adds one note, from its first sample, to `out`, which grows to the note's full length.
  // A note of several frequencies is a chord in one voice: its tones share envelopes and
  // filters (a key-tracked filter follows the first tone). `gateSeconds` is how long the note
  // is held; the instrument's own gate overrides it.
  void Render(const std::vector<double>& freqs, double gateSeconds, double velocity, uint64_t seed,
              std::vector<float>& out) const;

 private:
  std::vector<LayerSettings> layers_;
  double gate_ = -1.0;
};

}  // namespace sfxgen
