/*
 * Reads instruments from JSON and mixes their notes into a sample buffer. Read passes field names
 * and ranges to RecipeFields and stores plain layer settings; Render then gives each layer to
 * RenderLayer, which adds its sound to the same buffer. Within a layer the oscillators, chord sum,
 * filter, tremolo and envelope run in that order on blocks of up to sixteen samples. Phases and
 * filter state last for one layer of one note, so rendering leaves the instrument unchanged.
 */
#include "Instrument.h"

#include <algorithm>
#include <cmath>

#include "DspMath.h"
#include "NoiseSource.h"
#include "RecipeFields.h"

namespace sfxgen {

namespace {

// Pitch, modulation depth and filter tuning move every this many samples (0.36 ms).
constexpr int kControlBlock = 16;

bool ReadLinear(const RecipeFields& fields) {
  const std::string curve = fields.Text("curve", "exp");
  if (curve != "exp" && curve != "linear") fields.Fail("curve", "expected \"exp\" or \"linear\"");
  return curve == "linear";
}

Wave ReadWave(const RecipeFields& fields) {
  const std::string name = fields.Text("wave");
  if (name == "sine") return Wave::kSine;
  if (name == "triangle") return Wave::kTriangle;
  if (name == "saw") return Wave::kSaw;
  if (name == "square") return Wave::kSquare;
  if (name == "noise") return Wave::kNoise;
  // Fail must not come back here, because no wave is returned after it.
  fields.Fail("wave", "expected sine, triangle, saw, square or noise, not \"" + name + "\"");
}

FilterKind ReadFilterKind(const RecipeFields& fields) {
  const std::string name = fields.Text("type");
  if (name == "lowpass") return FilterKind::kLowpass;
  if (name == "highpass") return FilterKind::kHighpass;
  if (name == "bandpass") return FilterKind::kBandpass;
  fields.Fail("type", "expected lowpass, highpass or bandpass, not \"" + name + "\"");
}

// The defaults come from EnvelopeSettings itself, so changing them there also changes what an
// omitted field means.
EnvelopeSettings ReadEnvelope(const nlohmann::json& json, const std::string& path) {
  const RecipeFields f(json, path, {"attack", "hold", "decay", "sustain", "release"});
  EnvelopeSettings env;
  env.attack = f.Number("attack", env.attack, 0.0, 10.0);
  env.hold = f.Number("hold", env.hold, 0.0, 10.0);
  env.decay = f.Number("decay", env.decay, 0.0, 60.0);
  env.sustain = f.Number("sustain", env.sustain, 0.0, 1.0);
  env.release = f.Number("release", env.release, 0.0, 10.0);
  return env;
}

LayerSettings ReadLayer(const nlohmann::json& json, const std::string& path) {
  const RecipeFields f(json, path,
                       {"wave", "pulseWidth", "freq", "ratio", "cents", "pitch", "vibrato", "fm",
                        "filter", "tremolo", "env", "gain", "delay"});
  LayerSettings layer;
  layer.wave = ReadWave(f);
  layer.pulseWidth = f.Number("pulseWidth", 0.5, 0.05, 0.95);
  layer.freq = f.Number("freq", 0.0, 0.0, 20000.0);
  layer.ratio = f.Number("ratio", 1.0, 0.01, 32.0);
  layer.cents = f.Number("cents", 0.0, -1200.0, 1200.0);
  if (f.Has("pitch")) {
    const RecipeFields p(f.At("pitch"), f.PathOf("pitch"), {"from", "to", "time", "curve"});
    // Values are offsets in semitones from the note. From 12 to 0 with time 0.1 on the exponential
    // curve, 1.2 semitones are still left after 0.1 s.
    layer.pitch = {p.Number("from", 0.0, -48.0, 48.0), p.Number("to", 0.0, -48.0, 48.0),
                   p.Number("time", 0.0, 10.0), ReadLinear(p)};
  }
  if (f.Has("vibrato")) {
    const RecipeFields v(f.At("vibrato"), f.PathOf("vibrato"), {"rate", "cents", "delay"});
    layer.vibratoRate = v.Number("rate", 0.0, 40.0);
    layer.vibratoCents = v.Number("cents", 0.0, 200.0);
    layer.vibratoDelay = v.Number("delay", 0.0, 0.0, 10.0);
  }
  if (f.Has("fm")) {
    const RecipeFields m(f.At("fm"), f.PathOf("fm"),
                         {"ratio", "index", "indexEnd", "time", "curve"});
    layer.fmRatio = m.Number("ratio", 0.01, 32.0);
    const double index = m.Number("index", 0.0, 20.0);
    // The start index doubles as the fallback for the end, which makes the glide constant when
    // only `index` is given.
    layer.fmIndex = {index, m.Number("indexEnd", index, 0.0, 20.0),
                     m.Number("time", 0.0, 0.0, 10.0), ReadLinear(m)};
  }
  if (f.Has("filter")) {
    const RecipeFields c(
        f.At("filter"), f.PathOf("filter"),
        {"type", "cutoff", "cutoffEnd", "time", "curve", "q", "keyTrack", "stages"});
    layer.filter = ReadFilterKind(c);
    layer.keyTrack = c.Flag("keyTrack", false);
    // With key tracking the cutoff is a multiple of the first tone's frequency instead of Hz, so
    // the allowed range changes with the flag, which has to be read first.
    const double top = layer.keyTrack ? 64.0 : 20000.0;
    const double bottom = layer.keyTrack ? 0.1 : 10.0;
    const double cutoff = c.Number("cutoff", bottom, top);
    // Gliding in log2 moves the cutoff evenly in octaves: a linear sweep from 200 to 3200 Hz is at
    // 800 Hz halfway.
    layer.cutoff = {Log2(cutoff), Log2(c.Number("cutoffEnd", cutoff, bottom, top)),
                    c.Number("time", 0.0, 0.0, 10.0), ReadLinear(c)};
    layer.resonance = c.Number("q", 0.707, 0.3, 20.0);
    layer.stages = c.Integer("stages", 1, 1, 2);
  }
  if (f.Has("tremolo")) {
    const RecipeFields t(f.At("tremolo"), f.PathOf("tremolo"),
                         {"depth", "rate", "rateEnd", "time", "curve"});
    layer.tremoloDepth = t.Number("depth", 0.0, 1.0);
    const double rate = t.Number("rate", 0.0, 200.0);
    layer.tremoloRate = {rate, t.Number("rateEnd", rate, 0.0, 200.0),
                         t.Number("time", 0.0, 0.0, 10.0), ReadLinear(t)};
  }
  if (f.Has("env")) layer.env = ReadEnvelope(f.At("env"), f.PathOf("env"));
  layer.gain = f.Number("gain", 1.0, 0.0, 4.0);
  layer.delay = f.Number("delay", 0.0, 0.0, 10.0);
  return layer;
}

// Band-limited step correction for saw and square edges.
double PolyBlep(double t, double dt) {
  // t is the phase since the edge and dt the phase step per sample, so only samples within one
  // step of the edge are changed. At t = 0 the result is -1, which puts a saw at 0, the middle of
  // its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Fills `out` with the wave at the given phases (in cycles, each in [0, 1)).
void Oscillate(Wave wave, const double* phases, int count, double dt, double pulseWidth,
               NoiseSource& noise, double* out) {
  switch (wave) {
    case Wave::kSine:
      for (int i = 0; i < count; ++i) out[i] = SinCycles(phases[i]);
      return;
    case Wave::kTriangle:
      // Starts at zero and rises, like the sine.
      for (int i = 0; i < count; ++i) {
        // The quarter-cycle shift makes phase 0 give 0 and phase 0.25 give the peak of 1.
        double p = phases[i] + 0.25;
        if (p >= 1.0) p -= 1.0;
        out[i] = 1.0 - 4.0 * std::fabs(p - 0.5);
      }
      return;
    case Wave::kSaw:
      for (int i = 0; i < count; ++i) out[i] = 2.0 * phases[i] - 1.0 - PolyBlep(phases[i], dt);
      return;
    case Wave::kSquare:
      for (int i = 0; i < count; ++i) {
        const double p = phases[i];
        // Phase since the falling edge: with width 0.25, phase 0.3 gives 1.05, wrapped to 0.05.
        // The correction is added at the rising edge and subtracted at this one, as the jumps go
        // opposite ways.
        double falling = p + 1.0 - pulseWidth;
        if (falling >= 1.0) falling -= 1.0;
        out[i] = (p < pulseWidth ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(falling, dt);
      }
      return;
    case Wave::kNoise:
      for (int i = 0; i < count; ++i) out[i] = noise.Sample();
      return;
  }
}

// Phase of one tone of a voice.
struct Tone {
  double base = 0.0;  // Hz before pitch movement
  double phase = 0.0;
  // Kept per tone because the modulator's step is a multiple of that tone's own step.
  double modPhase = 0.0;
};

// Adds one layer of one note to `out`, growing the buffer when the layer ends past it and never
// shrinking it, so layers of different lengths and delays can be mixed in turn. The tones of a
// chord are summed before the filter, so they share one filter, tremolo and envelope.
void RenderLayer(const LayerSettings& layer, const std::vector<double>& noteFreqs, double gate,
                 double velocity, uint64_t seed, std::vector<float>& out) {
  Envelope env(layer.env, gate);
  const auto start = static_cast<std::size_t>(Floor(layer.delay * kSampleRate + 0.5));
  const int length = env.Length();
  if (out.size() < start + length) out.resize(start + length, 0.0f);

  const double detune = SemitoneRatio(layer.cents / 100.0);
  std::vector<Tone> tones;
  if (layer.freq > 0.0) {
    tones.push_back(Tone{layer.freq * detune});  // one voice whatever the chord
  } else {
    for (double freq : noteFreqs) tones.push_back(Tone{freq * layer.ratio * detune});
  }
  // With no fixed frequency and no note frequencies the layer stays silent, though the buffer has
  // already grown to its length.
  if (tones.empty()) return;
  // Noise has no pitch: one voice, though a key-tracked filter still follows the note.
  const double tracked = tones[0].base;
  if (layer.wave == Wave::kNoise) tones.resize(1);
  NoiseSource noise(seed);
  // Two filters are enough because ReadLayer limits `stages` to 1 or 2. They live outside the
  // block loop so their state carries from block to block.
  StateVariableFilter filters[2];
  double vibratoPhase = 0.0, tremoloPhase = 0.0;
  const double level = layer.gain * velocity;
  // Taken only after the resize above, which may move the buffer.
  float* target = out.data() + start;
  double phases[kControlBlock], tone[kControlBlock], wave[kControlBlock], amp[kControlBlock];

  // Parameters move once per block; the sample loops inside stay short and branch-free.
  for (int first = 0; first < length; first += kControlBlock) {
    // The last block may be shorter, so the samples written add up to exactly `length`.
    const int count = std::min(kControlBlock, length - first);
    const double t = first / kSampleRate;
    double semitones = layer.pitch.At(t);
    if (layer.vibratoCents > 0.0) {
      // The vibrato's depth grows linearly: with a delay of 0.5 s it is at half depth after 0.25
      // s.
      const double fadeIn = layer.vibratoDelay > 0.0 ? std::min(1.0, t / layer.vibratoDelay) : 1.0;
      semitones += fadeIn * layer.vibratoCents / 100.0 * SinCycles(vibratoPhase);
      vibratoPhase += layer.vibratoRate * kControlBlock / kSampleRate;
      vibratoPhase -= Floor(vibratoPhase);
    }
    const double bend = semitones == 0.0 ? 1.0 : SemitoneRatio(semitones);
    // The index is in radians while phases are in cycles, hence the division by 2 pi.
    const double fmIndex = layer.fmRatio > 0.0 ? layer.fmIndex.At(t) / (2.0 * kPi) : 0.0;

    for (std::size_t v = 0; v < tones.size(); ++v) {
      Tone& voice = tones[v];
      // The upper limit of 19845 Hz keeps dt at 0.45 or less, so PolyBlep's two edge zones cannot
      // overlap and one subtraction is enough to wrap the phase.
      const double dt = std::clamp(voice.base * bend, 1.0, 0.45 * kSampleRate) / kSampleRate;
      if (layer.fmRatio > 0.0) {
        const double modDt = dt * layer.fmRatio;
        for (int i = 0; i < count; ++i) {
          const double p = voice.phase + fmIndex * SinCycles(voice.modPhase);
          phases[i] = p - Floor(p);
          voice.modPhase += modDt;
          // The modulator may step more than a cycle per sample, up to 0.45 * 32 = 14.4, so it is
          // wrapped with Floor rather than by subtracting 1.
          if (voice.modPhase >= 1.0) voice.modPhase -= Floor(voice.modPhase);
          voice.phase += dt;
          if (voice.phase >= 1.0) voice.phase -= 1.0;
        }
      } else {
        for (int i = 0; i < count; ++i) {
          phases[i] = voice.phase;
          voice.phase += dt;
          if (voice.phase >= 1.0) voice.phase -= 1.0;
        }
      }
      // The first tone overwrites `wave` and the later ones go through `tone` to be added. The sum
      // is not scaled down, so a chord of three can peak near three times one tone.
      Oscillate(layer.wave, phases, count, dt, layer.pulseWidth, noise, v == 0 ? wave : tone);
      if (v > 0) {
        for (int i = 0; i < count; ++i) wave[i] += tone[i];
      }
    }

    if (layer.filter != FilterKind::kNone) {
      // The bend is included, so a tracked filter also follows pitch glides and vibrato. A 440 Hz
      // tone with a cutoff of 4 filters at 1760 Hz.
      const double scale =
          layer.keyTrack ? std::clamp(tracked * bend, 1.0, 0.45 * kSampleRate) : 1.0;
      const double cutoff = Exp2(layer.cutoff.At(t)) * scale;
      // The stages run in series, the second filtering the output of the first.
      for (int s = 0; s < layer.stages; ++s) {
        filters[s].Tune(cutoff, layer.resonance);
        filters[s].Process(wave, count, layer.filter);
      }
    }
    if (layer.tremoloDepth > 0.0) {
      // Dips from full level, so the note still starts at its envelope's level.
      const double step = layer.tremoloRate.At(t) / kSampleRate;
      for (int i = 0; i < count; ++i) {
        // The factor swings between 1 and 1 - depth: a depth of 0.4 dips to 0.6 and back once per
        // cycle.
        wave[i] *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * CosCycles(tremoloPhase));
        tremoloPhase += step;
        if (tremoloPhase >= 1.0) tremoloPhase -= 1.0;
      }
    }
    // The envelope keeps its own sample count, so it must be filled exactly once per block and
    // with the same count.
    env.Fill(amp, count);
    for (int i = 0; i < count; ++i)
      target[first + i] += static_cast<float>(level * amp[i] * wave[i]);
  }
}

}  // namespace

Instrument Instrument::Read(const nlohmann::json& json, const std::string& path) {
  const RecipeFields f(json, path, {"layers", "gate"});
  Instrument instrument;
  // -1 lies outside the accepted range and marks an instrument without its own gate. A gate of 0
  // is a real setting, which goes straight to the release.
  instrument.gate_ = f.Number("gate", -1.0, 0.0, 30.0);
  const auto& layers = f.At("layers");
  if (!layers.is_array() || layers.empty()) f.Fail("layers", "expected a list of layers");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // The index in the path lets an error name the layer, as in `layers[2]`.
    instrument.layers_.push_back(
        ReadLayer(layers[i], f.PathOf("layers") + "[" + std::to_string(i) + "]"));
  }
  return instrument;
}

void Instrument::Render(const std::vector<double>& freqs, double gateSeconds, double velocity,
                        uint64_t seed, std::vector<float>& out) const {
  const double gate = gate_ >= 0.0 ? gate_ : gateSeconds;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    // Each layer derives its seed from its position, so reordering layers can change their noise.
    RenderLayer(layers_[i], freqs, gate, velocity, NoiseSource::Derive(seed, i + 1), out);
  }
}

}  // namespace sfxgen
