/*
 * Renders a score to interleaved 16-bit samples at the level the recipe asks for. Notes are mixed
 * into a dry buffer and two send buffers, the sends run through echo and reverb into a wet buffer,
 * and wet is added to dry. The result is folded to mono if asked, freed of its offset, faded if it
 * is a one-shot, and only then measured and scaled, so the peak counts everything before it.
 */
#include "ScoreRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DspMath.h"
#include "StereoBuffer.h"

namespace sfxgen {

namespace {

// A one-shot's last few milliseconds fade out, whatever its recipe leaves ringing.
constexpr double kEndFadeSeconds = 0.008;
// Below hearing; removes the offset a pitch drop leaves in a short effect.
constexpr double kDcBlockHz = 20.0;

void MixNotes(const Score& score, StereoBuffer& dry, StereoBuffer& echoSend,
              StereoBuffer& reverbSend) {
  // Reused between notes to save allocations, so it must be cleared before each Render.
  std::vector<float> note;
  for (const NoteEvent& event : score.events) {
    note.clear();
    score.instruments[event.instrument].Render(event.freqs, event.gate, event.velocity, event.seed,
                                               note);
    // Constant-power pan.
    const double angle = (std::clamp(event.pan, -1.0, 1.0) + 1.0) / 8.0;
    // The angle runs from 0 to a quarter cycle. Pan 0 gives 1/8, where both gains are about 0.707
    // and their squares add up to 1; pan -1 gives 1 and 0.
    const double gl = CosCycles(angle), gr = SinCycles(angle);
    dry.Add(note, event.start, gl, gr);
    if (event.echoSend > 0.0)
      echoSend.Add(note, event.start, gl * event.echoSend, gr * event.echoSend);
    if (event.reverbSend > 0.0) {
      reverbSend.Add(note, event.start, gl * event.reverbSend, gr * event.reverbSend);
    }
  }
}

void RemoveDc(std::vector<double>& channel, bool looping) {
  // An empty channel would make the mean below divide by zero.
  if (channel.empty()) return;
  if (looping) {
    // The loop's own mean: subtracting a constant keeps the seam as smooth as it was.
    double sum = 0.0;
    for (double x : channel) sum += x;
    const double mean = sum / static_cast<double>(channel.size());
    for (double& x : channel) x -= mean;
    return;
  }
  // A one-pole high-pass that starts from silence. A loop cannot use it, as its state at the end
  // would differ from that at the start and break the seam.
  const double r = Exp(-2.0 * kPi * kDcBlockHz / kSampleRate);
  double lastIn = 0.0, lastOut = 0.0;
  for (double& x : channel) {
    const double out = x - lastIn + r * lastOut;
    lastIn = x;
    lastOut = out;
    x = out;
  }
}

void FadeEnd(std::vector<double>& channel) {
  // The fade is never longer than the channel, which keeps the index below from wrapping under
  // zero.
  const std::size_t fade =
      std::min(channel.size(), static_cast<std::size_t>(kEndFadeSeconds * kSampleRate));
  for (std::size_t i = 0; i < fade; ++i) {
    // Reaches exactly zero on the last sample.
    const double k = static_cast<double>(i + 1) / static_cast<double>(fade);
    channel[channel.size() - fade + i] *= 0.5 + 0.5 * CosCycles(0.5 * k);
  }
}

}  // namespace

Rendered ScoreRenderer::Render(const Score& score) {
  StereoBuffer dry(score.frames, score.looping);
  StereoBuffer echoSend(score.frames, score.looping);
  StereoBuffer reverbSend(score.frames, score.looping);
  MixNotes(score, dry, echoSend, reverbSend);

  StereoBuffer wet(score.frames, score.looping);
  if (score.echo.seconds > 0.0) {
    Echo echo(score.echo);
    // Runs on for the echo's ringing time as well, so its tail is not lost at the end of the
    // input.
    echoSend.Feed(wet, echo.RingFrames(), [&](double& l, double& r) { echo.Step(l, r); });
  }
  if (score.reverb.enabled) {
    Reverb reverb(score.reverb);
    reverbSend.Feed(wet, reverb.RingFrames(), [&](double& l, double& r) { reverb.Step(l, r); });
  }
  dry.AddFrom(wet);

  std::vector<std::vector<double>> channels;
  if (score.channels == 1) {
    channels.emplace_back(score.frames);
    for (std::size_t n = 0; n < score.frames; ++n) {
      channels[0][n] = 0.5 * (static_cast<double>(dry.Left()[n]) + dry.Right()[n]);
    }
  } else {
    channels.emplace_back(dry.Left().begin(), dry.Left().end());
    channels.emplace_back(dry.Right().begin(), dry.Right().end());
  }
  // One peak over both channels, so a single scale keeps the stereo balance.
  double peak = 0.0;
  for (auto& channel : channels) {
    // Must come before the fade: the filter's memory would otherwise lift the last sample off zero
    // again.
    RemoveDc(channel, score.looping);
    if (!score.looping) FadeEnd(channel);
    for (double x : channel) {
      // Guards the conversion below; an unstable filter is a bug in a recipe or here.
      if (!std::isfinite(x)) throw std::runtime_error("the render is not finite");
      peak = std::max(peak, std::fabs(x));
    }
  }

  Rendered rendered;
  rendered.channels = score.channels;
  rendered.samples.resize(score.frames * channels.size());
  // A silent render has no peak to divide by and stays silent.
  const double scale = peak > 0.0 ? DbToGain(score.peakDb) / peak : 0.0;
  double squares = 0.0, loudest = 0.0;
  for (std::size_t n = 0; n < score.frames; ++n) {
    for (std::size_t c = 0; c < channels.size(); ++c) {
      // Rounds to the nearest whole value and limits to the same size on both sides, so -32768 is
      // not used.
      const double value =
          std::clamp(std::floor(channels[c][n] * scale * 32767.0 + 0.5), -32767.0, 32767.0);
      // Frames are interleaved: in stereo, frame 3 fills samples 6 and 7.
      rendered.samples[n * channels.size() + c] = static_cast<int16_t>(value);
      squares += value * value;
      loudest = std::max(loudest, std::fabs(value));
    }
  }
  // At least 1, so an empty render does not divide by zero. Both levels are taken from the rounded
  // samples, with -200 standing for silence.
  const double count = std::max<double>(1.0, static_cast<double>(rendered.samples.size()));
  rendered.peakDb = loudest > 0.0 ? GainToDb(loudest / 32767.0) : -200.0;
  rendered.rmsDb = squares > 0.0 ? GainToDb(std::sqrt(squares / count) / 32767.0) : -200.0;
  return rendered;
}

}  // namespace sfxgen
