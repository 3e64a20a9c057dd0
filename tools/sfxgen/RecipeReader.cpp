/*
 * Builds a score from a recipe's JSON. Load reads and parses the file, then Read looks at the kind
 * and takes one of two paths: an effect lists its notes directly, while music leaves them to
 * MusicArranger. Both paths read the instruments before any note, because notes refer to them by
 * index. Echo and reverb settings are shared code, with a flag for whether the send level belongs
 * to the effect as a whole or to the parts.
 */
#include "RecipeReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "DspMath.h"
#include "MusicArranger.h"
#include "NoiseSource.h"
#include "NoteName.h"

namespace sfxgen {

namespace {

// "note": "C5", or a chord in one voice: "note": ["C5", "E5", "G5"].
std::vector<double> ReadTones(const RecipeFields& event) {
  const auto& json = event.At("note");
  std::vector<nlohmann::json> names;
  // An empty list takes the other branch and is pushed as if it were a name; not being a string,
  // it then fails with the usual message.
  if (json.is_array() && !json.empty()) {
    names.assign(json.begin(), json.end());
  } else {
    names.push_back(json);
  }
  std::vector<double> freqs;
  for (const auto& name : names) {
    const auto semitones =
        name.is_string() ? NoteName::Parse(name.get<std::string>()) : std::nullopt;
    if (!semitones)
      event.Fail("note",
                 "expected a note name such as \"C5\" or a list of them, not " + name.dump());
    freqs.push_back(NoteName::Frequency(*semitones));
  }
  return freqs;
}

}  // namespace

Score RecipeReader::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecipeError("cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // Turns the JSON library's exceptions into RecipeError, so callers have one type to catch. A
  // RecipeError thrown by Read is not one of them and passes through unchanged.
  try {
    return Read(nlohmann::json::parse(text.str()));
  } catch (const nlohmann::json::exception& e) {
    throw RecipeError(e.what());
  }
}

Score RecipeReader::Read(const nlohmann::json& recipe) {
  // Read by hand because the list of allowed fields depends on it. A missing kind or one that is
  // not a string becomes empty and ends in the error below.
  const std::string kind =
      recipe.is_object() && recipe.contains("kind") && recipe["kind"].is_string()
          ? recipe["kind"].get<std::string>()
          : "";
  Score score;
  if (kind == "effect") {
    ReadEffect(RecipeFields(recipe, "",
                            {"kind", "length", "peakDb", "channels", "seed", "instruments",
                             "events", "echo", "reverb"}),
               score);
  } else if (kind == "music") {
    const RecipeFields fields(
        recipe, "",
        {"kind", "tempo", "beatsPerBar", "stepsPerBeat", "bars", "peakDb", "channels", "seed",
         "instruments", "chords", "parts", "echo", "reverb"});
    score.looping = true;
    score.channels = fields.Integer("channels", 2, 1, 2);
    score.peakDb = fields.Number("peakDb", -9.0, -40.0, -1.0);
    // The order matters: Arrange looks instruments up in this index, and ReadEcho needs the step
    // length that Arrange returns.
    const InstrumentIndex instruments = ReadInstruments(fields, score);
    const double secondsPerStep = MusicArranger::Arrange(fields, instruments, score);
    score.echo = ReadEcho(fields, secondsPerStep, false);
    score.reverb = ReadReverb(fields, false);
  } else {
    throw RecipeError("kind: expected \"effect\" or \"music\"");
  }
  return score;
}

InstrumentIndex RecipeReader::ReadInstruments(const RecipeFields& recipe, Score& score) {
  const auto& table = recipe.At("instruments");
  if (!table.is_object() || table.empty()) recipe.Fail("instruments", "expected named instruments");
  InstrumentIndex index;
  for (const auto& item : table.items()) {
    // The size before the push is the index the new instrument will get, so the first is 0.
    index[item.key()] = static_cast<int>(score.instruments.size());
    score.instruments.push_back(
        Instrument::Read(item.value(), recipe.PathOf("instruments") + "." + item.key()));
  }
  return index;
}

void RecipeReader::ReadEffect(const RecipeFields& recipe, Score& score) {
  score.looping = false;
  score.channels = recipe.Integer("channels", 1, 1, 2);
  score.peakDb = recipe.Number("peakDb", -3.0, -40.0, -1.0);
  score.frames =
      static_cast<std::size_t>(std::floor(recipe.Number("length", 0.01, 10.0) * kSampleRate + 0.5));
  const uint64_t seed = static_cast<uint64_t>(recipe.Integer("seed", 1, 0, 1 << 30));
  // Read before the events, which copy the send levels. The step length of 0 goes unused, since an
  // effect's echo does not accept "steps".
  score.echo = ReadEcho(recipe, 0.0, true);
  score.reverb = ReadReverb(recipe, true);
  const InstrumentIndex instruments = ReadInstruments(recipe, score);

  const auto& events = recipe.At("events");
  if (!events.is_array() || events.empty()) recipe.Fail("events", "expected a list of notes");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string path = recipe.PathOf("events") + "[" + std::to_string(i) + "]";
    const RecipeFields e(events[i], path, {"at", "instrument", "note", "length", "gain", "pan"});
    NoteEvent event;
    const std::string name = e.Text("instrument");
    const auto found = instruments.find(name);
    if (found == instruments.end()) e.Fail("instrument", "no instrument \"" + name + "\"");
    event.instrument = found->second;
    event.start =
        static_cast<std::size_t>(std::floor(e.Number("at", 0.0, 10.0) * kSampleRate + 0.5));
    // Compares rounded samples, so a note placed exactly at the end fails too: the last valid
    // start is frames - 1.
    if (event.start >= score.frames) e.Fail("at", "starts after the end of the sound");
    event.freqs = e.Has("note") ? ReadTones(e) : std::vector<double>{440.0};
    // The three-argument form makes the length required, with 0 to 10 seconds as its range; gain
    // and pan have fallbacks.
    event.gate = e.Number("length", 0.0, 10.0);
    event.velocity = e.Number("gain", 1.0, 0.0, 4.0);
    event.pan = e.Number("pan", 0.0, -1.0, 1.0);
    event.echoSend = score.echo.send;
    event.reverbSend = score.reverb.send;
    // Salt 0 would leave the seed unmixed with any salt, so the notes count from 1.
    event.seed = NoiseSource::Derive(seed, i + 1);
    score.events.push_back(event);
  }
}

EchoSettings RecipeReader::ReadEcho(const RecipeFields& recipe, double secondsPerStep,
                                    bool withSend) {
  EchoSettings echo;
  if (!recipe.Has("echo")) return echo;
  const std::string path = recipe.PathOf("echo");
  const RecipeFields f =
      withSend ? RecipeFields(recipe.At("echo"), path, {"time", "feedback", "damp", "send"})
               : RecipeFields(recipe.At("echo"), path, {"time", "steps", "feedback", "damp"});
  // "steps" wins over "time", and without it "time" is required. Three steps of 0.125 seconds give
  // 0.375 seconds. Either way the result is above 0, which is how the renderer tells that there is
  // an echo.
  echo.seconds =
      f.Has("steps") ? f.Integer("steps", 1, 1, 64) * secondsPerStep : f.Number("time", 0.005, 2.0);
  echo.feedback = f.Number("feedback", echo.feedback, 0.0, 0.9);
  echo.dampHz = f.Number("damp", echo.dampHz, 100.0, 20000.0);
  // For music this stays 0, because each part's notes carry their own send.
  echo.send = withSend ? f.Number("send", 0.0, 2.0) : 0.0;
  return echo;
}

ReverbSettings RecipeReader::ReadReverb(const RecipeFields& recipe, bool withSend) {
  ReverbSettings reverb;
  if (!recipe.Has("reverb")) return reverb;
  const std::string path = recipe.PathOf("reverb");
  const RecipeFields f =
      withSend ? RecipeFields(recipe.At("reverb"), path, {"size", "damp", "width", "send"})
               : RecipeFields(recipe.At("reverb"), path, {"size", "damp", "width"});
  // The presence of the block switches the reverb on, even when it is empty for music. An omitted
  // size is then 0.5, not the 0 of the struct.
  reverb.enabled = true;
  reverb.size = f.Number("size", 0.5, 0.0, 1.0);
  reverb.damp = f.Number("damp", reverb.damp, 0.0, 1.0);
  reverb.width = f.Number("width", reverb.width, 0.0, 1.0);
  reverb.send = withSend ? f.Number("send", 0.0, 2.0) : 0.0;
  return reverb;
}

}  // namespace sfxgen
