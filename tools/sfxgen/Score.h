#pragma once
// Everything a recipe turns into before rendering: instruments, the notes they play, the
// length of the result and its echo, reverb and level.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Echo.h"
#include "Instrument.h"
#include "Reverb.h"

namespace sfxgen {

// Instruments of a recipe by name, as indices into Score::instruments.
using InstrumentIndex = std::map<std::string, int, std::less<>>;

struct NoteEvent {
  int instrument = 0;     // index into Score::instruments
  std::size_t start = 0;  // first sample
  // Hz; a chord's tones sound as one voice, sharing its envelopes and filters.
  std::vector<double> freqs = {440.0};
  double gate = 0.0;  // seconds the note is held
  double velocity = 1.0;
  double pan = 0.0;  // -1 left .. 1 right
  double echoSend = 0.0;
  double reverbSend = 0.0;
  uint64_t seed = 0;  // noise of this note
};

struct Score {
  std::vector<Instrument> instruments;
  std::vector<NoteEvent> events;
  std::size_t frames = 0;
  // A loop wraps every tail to its start and has its mean removed; a one-shot is cut with a
  // short fade at its end instead.
  bool looping = false;
  int channels = 1;
  double peakDb = -3.0;
  EchoSettings echo;
  ReverbSettings reverb;
};

}  // namespace sfxgen
