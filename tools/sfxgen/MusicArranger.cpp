/*
 * Turns the chords and parts of a music recipe into timed note events on a score. Arrange fixes
 * the tempo grid first, since later starts and lengths are counted in its steps, then reads the
 * chords and walks each part bar by bar. For a bar it picks one text and one chord, and the
 * pattern or melody reader returns notes placed relative to that bar. Arrange then moves them to
 * sample positions and adds loudness, pan and seeds.
 */
#include "MusicArranger.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "DspMath.h"
#include "NoiseSource.h"
#include "NoteName.h"

namespace sfxgen {

namespace {

struct Chord {
  int bass = 0;  // semitones from A4
  std::vector<int> tones;
};

// One note of a part inside a bar.
struct BarNote {
  int step = 0;
  int steps = 1;
  std::vector<int> tones{0};  // semitones from A4; a chord is one note of several tones
  double velocity = 1.0;
};

std::string Indexed(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

int ReadNote(const nlohmann::json& json, const std::string& path) {
  if (json.is_string()) {
    if (auto semitones = NoteName::Parse(json.get<std::string>())) return *semitones;
  }
  throw RecipeError(path + ": expected a note name such as \"C4\" or \"Bb3\", not " + json.dump());
}

std::vector<Chord> ReadChords(const RecipeFields& recipe) {
  const auto& list = recipe.At("chords");
  // Arrange takes the bar number modulo the list's size, so an empty list must stop here.
  if (!list.is_array() || list.empty())
    recipe.Fail("chords", "expected a list of chords, one per bar");
  std::vector<Chord> chords;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = Indexed(recipe.PathOf("chords"), i);
    const RecipeFields f(list[i], path, {"bass", "tones"});
    Chord chord;
    chord.bass = ReadNote(f.At("bass"), f.PathOf("bass"));
    const auto& tones = f.At("tones");
    // The arpeggio divides by the number of tones, so a chord needs at least one.
    if (!tones.is_array() || tones.empty()) f.Fail("tones", "expected a list of notes");
    for (std::size_t t = 0; t < tones.size(); ++t) {
      chord.tones.push_back(ReadNote(tones[t], Indexed(f.PathOf("tones"), t)));
    }
    chords.push_back(chord);
  }
  return chords;
}

// The bar texts of a part: one text or a list, spaces ignored in patterns.
std::vector<std::string> ReadBars(const RecipeFields& part, std::string_view key) {
  // A single text becomes a list of one. The result is never empty, which Arrange needs when it
  // takes a bar modulo the number of texts.
  const auto& json = part.At(key);
  std::vector<std::string> bars;
  if (json.is_string()) {
    bars.push_back(json.get<std::string>());
  } else if (json.is_array() && !json.empty()) {
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (!json[i].is_string())
        throw RecipeError(Indexed(part.PathOf(key), i) + ": expected a text");
      bars.push_back(json[i].get<std::string>());
    }
  } else {
    part.Fail(key, "expected a text or a list of texts, one per bar");
  }
  return bars;
}

// Walks the bar one character per step. The text is taken by value because its spaces are stripped
// in place before the steps are counted.
std::vector<BarNote> ReadPatternBar(std::string text, const std::string& play, const Chord& chord,
                                    int stepsPerBar, const std::string& path) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (static_cast<int>(text.size()) != stepsPerBar) {
    throw RecipeError(path + ": " + std::to_string(text.size()) + " steps where a bar has " +
                      std::to_string(stepsPerBar));
  }
  std::vector<BarNote> notes;
  const auto fail = [&](int step, const std::string& why) {
    throw RecipeError(path + ": step " + std::to_string(step + 1) + " '" + text[step] +
                      "': " + why);
  };
  for (int step = 0; step < stepsPerBar; ++step) {
    const char c = text[step];
    if (c == '.') continue;
    if (c == '-') {
      // The last note must end exactly where the hold stands: in "x.-" it covers step 0 only, so
      // the hold at step 2 fails. A hold that opens a bar fails too, since each bar starts with no
      // notes.
      if (notes.empty() || notes.back().step + notes.back().steps != step)
        fail(step, "a hold needs a note before it");
      ++notes.back().steps;
      continue;
    }
    BarNote note;
    note.step = step;
    if (play == "chord") {
      if (c != 'x') fail(step, "a chord part plays 'x'");
      note.tones = chord.tones;
    } else if (play == "bass") {
      if (c == 'x')
        note.tones = {chord.bass};
      else if (c == 'o')
        note.tones = {chord.bass + 12};
      else if (c == 'f')
        note.tones = {chord.bass + 7};
      else
        fail(step, "a bass part plays 'x', 'o' or 'f'");
    } else if (play == "arp") {
      if (c < '0' || c > '9') fail(step, "an arpeggio plays chord tones '0' to '9'");
      // Digits past the last tone wrap into higher octaves: with three tones, '4' picks tone 4 % 3
      // = 1 and raises it by 12 * (4 / 3) = 12 semitones.
      const int index = c - '0';
      const int size = static_cast<int>(chord.tones.size());
      note.tones = {chord.tones[index % size] + 12 * (index / size)};
    } else {  // hit
      if (c == 'x')
        note.velocity = 0.8;
      else if (c == 'X')
        note.velocity = 1.0;
      else if (c == 'g')
        note.velocity = 0.45;
      else
        fail(step, "a hit part plays 'x', 'X' or 'g'");
    }
    notes.push_back(note);
  }
  return notes;
}

std::vector<BarNote> ReadMelodyBar(const std::string& text, int stepsPerBar,
                                   const std::string& path) {
  std::vector<BarNote> notes;
  std::istringstream tokens(text);
  std::string token;
  int step = 0;
  while (tokens >> token) {
    const auto colon = token.find(':');
    int steps = 0;
    // Accepts one or two digits after the first colon: "C5:12" has its colon at 2 and 5
    // characters, so 2 + 3 >= 5 holds, while "C5:123" fails. This also keeps std::stoi from
    // overflowing. Malformed tokens leave steps at 0 and share the error of a written zero.
    if (colon != std::string::npos && colon + 1 < token.size() && colon + 3 >= token.size() &&
        std::all_of(token.begin() + colon + 1, token.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
      steps = std::stoi(token.substr(colon + 1));
    }
    if (steps <= 0) throw RecipeError(path + ": \"" + token + "\" is not NOTE:STEPS");
    const std::string name = token.substr(0, colon);
    if (name != "r") {
      const auto semitones = NoteName::Parse(name);
      if (!semitones) throw RecipeError(path + ": \"" + name + "\" is not a note name");
      notes.push_back(BarNote{step, steps, {*semitones}, 1.0});
    }
    step += steps;
  }
  // Lengths must fill the bar exactly, so no note reaches into the next one: in a bar of 8 steps
  // "C5:4 E5:2 r:2" fits, as 4 + 2 + 2 = 8.
  if (step != stepsPerBar) {
    throw RecipeError(path + ": " + std::to_string(step) + " steps where a bar has " +
                      std::to_string(stepsPerBar));
  }
  return notes;
}

}  // namespace

double MusicArranger::Arrange(const RecipeFields& recipe, const InstrumentIndex& instruments,
                              Score& score) {
  const double tempo = recipe.Number("tempo", 30.0, 300.0);
  const int beatsPerBar = recipe.Integer("beatsPerBar", 4, 1, 12);
  const int stepsPerBeat = recipe.Integer("stepsPerBeat", 4, 1, 8);
  // The fallback 0 comes back without a range check; the next line turns the missing field into an
  // error.
  const int bars = recipe.Integer("bars", 0, 1, 256);
  if (!recipe.Has("bars")) recipe.Fail("bars", "missing");
  const int stepsPerBar = beatsPerBar * stepsPerBeat;
  // Stays a fraction and is rounded only for sample positions. At tempo 120 with 4 steps per beat,
  // a step lasts 60 / (120 * 4) = 0.125 seconds.
  const double samplesPerStep = kSampleRate * 60.0 / (tempo * stepsPerBeat);
  // Cut at whole bars so the loop keeps time when it repeats.
  score.frames = static_cast<std::size_t>(std::floor(bars * stepsPerBar * samplesPerStep + 0.5));
  const uint64_t seed = static_cast<uint64_t>(recipe.Integer("seed", 1, 0, 1 << 30));
  const std::vector<Chord> chords = ReadChords(recipe);

  const auto& parts = recipe.At("parts");
  if (!parts.is_array() || parts.empty()) recipe.Fail("parts", "expected a list of parts");
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const RecipeFields part(parts[p], Indexed(recipe.PathOf("parts"), p),
                            {"name", "instrument", "play", "pattern", "melody", "bars", "gain",
                             "pan", "panSpread", "octave", "echo", "reverb", "humanize"});
    const std::string instrumentName = part.Text("instrument");
    const auto instrument = instruments.find(instrumentName);
    if (instrument == instruments.end())
      part.Fail("instrument", "no instrument \"" + instrumentName + "\"");
    const std::string play = part.Text("play");
    if (play != "chord" && play != "bass" && play != "arp" && play != "hit" && play != "melody") {
      part.Fail("play", "expected chord, bass, arp, hit or melody");
    }
    const bool melody = play == "melody";
    const std::string barsKey = melody ? "melody" : "pattern";
    if (part.Has(melody ? "pattern" : "melody"))
      part.Fail(melody ? "pattern" : "melody", "does not go with play \"" + play + "\"");
    const std::vector<std::string> texts = ReadBars(part, barsKey);

    int firstBar = 1, lastBar = bars;
    if (part.Has("bars")) {
      const auto& range = part.At("bars");
      // Shape and types are tested before the values are read. Both ends count, so [3, 3] is a
      // single bar.
      if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() ||
          !range[1].is_number_integer() || range[0].get<int>() < 1 ||
          range[0].get<int>() > range[1].get<int>() || range[1].get<int>() > bars) {
        part.Fail("bars", "expected [first, last] within 1.." + std::to_string(bars));
      }
      firstBar = range[0].get<int>();
      lastBar = range[1].get<int>();
    }
    const double gain = part.Number("gain", 1.0, 0.0, 4.0);
    const double pan = part.Number("pan", 0.0, -1.0, 1.0);
    const double panSpread = part.Number("panSpread", 0.0, 0.0, 1.0);
    const int octave = part.Integer("octave", 0, -4, 4);
    const double echoSend = part.Number("echo", 0.0, 0.0, 2.0);
    const double reverbSend = part.Number("reverb", 0.0, 0.0, 2.0);
    const double humanize = part.Number("humanize", 0.0, 0.0, 0.5);

    // Each part has its own stream, so adding notes to one leaves the loudness variations of the
    // others unchanged.
    NoiseSource human(NoiseSource::Derive(seed, 1000 + p));
    uint64_t count = 0;
    for (int bar = firstBar; bar <= lastBar; ++bar) {
      // Texts count from the part's first bar, but chords from bar 1 of the piece. With bars [3,
      // 6], two texts and four chords, bar 3 takes text 0 and chord index 2.
      const std::size_t textIndex = static_cast<std::size_t>(bar - firstBar) % texts.size();
      const std::string path =
          texts.size() == 1 ? part.PathOf(barsKey) : Indexed(part.PathOf(barsKey), textIndex);
      const Chord& chord = chords[static_cast<std::size_t>(bar - 1) % chords.size()];
      const std::vector<BarNote> notes =
          melody ? ReadMelodyBar(texts[textIndex], stepsPerBar, path)
                 : ReadPatternBar(texts[textIndex], play, chord, stepsPerBar, path);
      for (const BarNote& note : notes) {
        NoteEvent event;
        event.instrument = instrument->second;
        const double step = static_cast<double>((bar - 1) * stepsPerBar + note.step);
        // Rounds from the absolute step each time, so rounding errors do not add up over the bars.
        event.start = static_cast<std::size_t>(std::floor(step * samplesPerStep + 0.5));
        event.gate = note.steps * samplesPerStep / kSampleRate;
        event.freqs.clear();
        for (int tone : note.tones) event.freqs.push_back(NoteName::Frequency(tone + 12 * octave));
        // Humanize only lowers the loudness: at 0.25 a note keeps more than 75 percent of it. One
        // value is drawn per note, even when humanize is 0.
        event.velocity = note.velocity * gain * (1.0 - humanize * human.Unit());
        // Notes alternate around the pan: 0.2 with a spread of 0.5 gives 0.7, then -0.3. The clamp
        // matters when the sum passes a side, as 0.8 + 0.5 does.
        event.pan = std::clamp(pan + (count % 2 == 0 ? panSpread : -panSpread), -1.0, 1.0);
        event.echoSend = echoSend;
        event.reverbSend = reverbSend;
        // The part number sits above the note count in the salt, so no two notes share one and
        // none meets the small salts of the humanize streams.
        event.seed = NoiseSource::Derive(seed, ((p + 1) << 32) | count);
        score.events.push_back(event);
        ++count;
      }
    }
  }
  return samplesPerStep / kSampleRate;
}

}  // namespace sfxgen
