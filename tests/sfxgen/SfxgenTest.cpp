// Runs sfxgen on the game's recipes and on small fixtures, and checks the WAV files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRecipes = fs::path(DS_SOURCE_DIR) / "assets" / "sounds";
const fs::path kBuilt = fs::path(DS_ASSET_DIR) / "sounds";

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// A canonical PCM WAV as the tool writes it; `error` says what is wrong with one that is not.
struct Wav {
  int channels = 0;
  std::vector<std::vector<int>> samples;  // per channel
  std::string error;

  std::size_t Frames() const { return samples.empty() ? 0 : samples[0].size(); }
  double Seconds() const { return static_cast<double>(Frames()) / 44100.0; }
  int Peak() const {
    int peak = 0;
    for (const auto& channel : samples) {
      for (int s : channel) peak = std::max(peak, std::abs(s));
    }
    return peak;
  }
};

Wav ParseWav(const std::string& b) {
  Wav wav;
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    wav.error = "not RIFF/WAVE";
  } else if (U32(b, 4) != b.size() - 8) {
    wav.error = "RIFF size does not match the file";
  } else if (b.compare(12, 4, "fmt ") != 0 || U32(b, 16) != 16 || U16(b, 20) != 1) {
    wav.error = "not a plain PCM format chunk";
  } else if (U32(b, 24) != 44100 || U16(b, 34) != 16) {
    wav.error = "not 44100 Hz, 16-bit";
  } else if (U16(b, 22) < 1 || U16(b, 22) > 2 || U16(b, 32) != U16(b, 22) * 2 ||
             U32(b, 28) != 44100u * U16(b, 22) * 2) {
    wav.error = "inconsistent channels, block align or byte rate";
  } else if (b.compare(36, 4, "data") != 0 || U32(b, 40) != b.size() - 44 ||
             U32(b, 40) % U16(b, 32) != 0) {
    wav.error = "data chunk does not fill the file in whole frames";
  }
  if (!wav.error.empty()) return wav;
  wav.channels = U16(b, 22);
  wav.samples.assign(wav.channels, {});
  for (std::size_t at = 44; at < b.size(); at += 2) {
    wav.samples[((at - 44) / 2) % wav.channels].push_back(static_cast<int16_t>(U16(b, at)));
  }
  return wav;
}

// Largest jump between neighbouring samples within `radius` of either end, the seam left out.
// A seam is smooth when its own jump is of that size; a tail cut off or a loop cut between
// bars jumps by far more. The margin keeps an ordinary step from counting as a fault.
int LargestStepNearEnds(const std::vector<int>& x, std::size_t radius) {
  int step = 0;
  for (std::size_t i = 1; i < radius; ++i) {
    step = std::max(step, std::abs(x[i] - x[i - 1]));
    step = std::max(step, std::abs(x[x.size() - i] - x[x.size() - i - 1]));
  }
  return step;
}

struct ToolRun {
  int exitCode = 0;
  std::string errors;
};

ToolRun Sfxgen(const fs::path& outDir, const std::vector<fs::path>& recipes) {
  const fs::path log = outDir.parent_path() / (outDir.filename().string() + ".log");
  std::string command = std::string("'") + SFXGEN_EXE + "' '" + outDir.string() + "'";
  for (const auto& recipe : recipes) command += " '" + recipe.string() + "'";
  command += " 2>'" + log.string() + "'";
  const int status = std::system(command.c_str());
  return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(log)};
}

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "sfxgen_test_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

std::vector<fs::path> GameRecipes() {
  std::vector<fs::path> recipes;
  for (const auto& entry : fs::directory_iterator(kRecipes)) {
    if (entry.path().extension() == ".json") recipes.push_back(entry.path());
  }
  std::sort(recipes.begin(), recipes.end());
  return recipes;
}

constexpr const char* kSoundNames[] = {"popup", "drillDrop", "coinUp",   "startDrill", "merge",     "maxDrillLv1", "claim",      "deny",
                                       "trash", "ufo",       "speedUp",  "fiveTimes",  "drillGift", "goldReward",  "field"};

Wav Built(const std::string& name) { return ParseWav(ReadBytes(kBuilt / (name + ".wav"))); }

TEST(GameSounds, RenderAgainGivesTheBuildsBytes) {
  // A second render, in a process of its own, must match the build's byte for byte.
  const fs::path dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const ToolRun run = Sfxgen(dir / "sounds", GameRecipes());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  for (const char* name : kSoundNames) {
    const std::string fresh = ReadBytes(dir / "sounds" / (std::string(name) + ".wav"));
    EXPECT_FALSE(fresh.empty()) << name;
    EXPECT_TRUE(fresh == ReadBytes(kBuilt / (std::string(name) + ".wav")))
        << name << " differs between renders";
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST(GameSounds, EveryFileIsPcm16At44100WithinItsBounds) {
  const int fullScale = 32767;
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
    double minPeakDb, maxPeakDb;
  };
  const Case cases[] = {
      {"popup", 0.05, 0.5, -4, -2},    {"drillDrop", 0.1, 1.0, -4, -2},
      {"coinUp", 0.2, 1.5, -4, -2},    {"startDrill", 0.2, 1.5, -4, -2},
      {"merge", 0.1, 1.0, -4, -2},     {"maxDrillLv1", 0.5, 1.9, -4, -2},
      {"claim", 0.3, 1.5, -4, -2},     {"deny", 0.1, 0.6, -7, -5},
      {"trash", 0.2, 0.8, -5, -3},
      {"ufo", 1.0, 2.5, -4, -2},       {"speedUp", 0.3, 1.2, -4, -2},
      {"fiveTimes", 0.5, 2.0, -4, -2}, {"drillGift", 0.3, 1.2, -4, -2},
      {"goldReward", 0.5, 2.0, -4, -2},
      {"field", 30.0, 120.0, -20, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Wav wav = Built(c.name);
    ASSERT_EQ(wav.error, "");
    EXPECT_GE(wav.Seconds(), c.minSeconds);
    EXPECT_LE(wav.Seconds(), c.maxSeconds);
    // Neither clipped nor quiet; the music sits under the effects.
    const double peakDb = 20.0 * std::log10(static_cast<double>(wav.Peak()) / fullScale);
    EXPECT_GE(peakDb, c.minPeakDb);
    EXPECT_LE(peakDb, c.maxPeakDb);
    if (std::string(c.name) != "field") {
      // An effect starts and ends in silence, so it never clicks.
      EXPECT_LE(std::abs(wav.samples[0].front()), 4);
      EXPECT_LE(std::abs(wav.samples[0].back()), 4);
    }
  }
}

TEST(GameSounds, MusicIsWholeBarsAndLoopsWithoutASeam) {
  const Wav wav = Built("field");
  ASSERT_EQ(wav.error, "");
  const auto recipe = nlohmann::json::parse(ReadBytes(kRecipes / "field.json"));
  const double barSeconds = 60.0 / recipe["tempo"].get<double>() * recipe.value("beatsPerBar", 4);
  const double bars = wav.Seconds() / barSeconds;
  EXPECT_NEAR(bars, std::round(bars), 1.0 / (barSeconds * 44100.0));
  EXPECT_EQ(std::lround(bars), recipe["bars"].get<long>());

  for (const auto& x : wav.samples) {
    const int seam = std::abs(x.back() - x.front());
    EXPECT_LE(seam, 1.5 * LargestStepNearEnds(x, 512))
        << "the jump from the last sample to the first stands out";
    double sum = 0;
    for (int s : x) sum += s;
    EXPECT_LT(std::fabs(sum / static_cast<double>(x.size())), 1.0) << "DC offset";
  }
}

// Writes a recipe into a fresh folder and renders it there.
class Recipes : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  ToolRun Render(const std::string& name, const std::string& json) {
    const fs::path recipe = dir_ / (name + ".json");
    std::ofstream(recipe) << json;
    return Sfxgen(dir_ / "out", {recipe});
  }
  fs::path Output(const std::string& name) const { return dir_ / "out" / (name + ".wav"); }
  fs::path dir_;
};

TEST_F(Recipes, TailsPastTheLoopEndWrapToItsStart) {
  // One bar; a pure tone held over the last steps rings on through its release, its first echo
  // and the reverb, all across the end. Wrapped, the start carries on the same smooth wave.
  // (Bb3 is near a crest at the seam, so a part left out there shows as a jump.)
  const ToolRun run = Render("loop", R"({
    "kind": "music", "tempo": 120, "bars": 1, "peakDb": -6,
    "chords": [ { "bass": "Bb2", "tones": ["Bb3"] } ],
    "instruments": { "tone": { "layers": [
      { "wave": "sine", "env": { "attack": 0.02, "sustain": 1, "release": 0.3 } } ] } },
    "parts": [ { "instrument": "tone", "play": "arp", "pattern": "...........0---.",
                 "echo": 1.0, "reverb": 0.5 } ],
    "echo": { "steps": 3, "feedback": 0.6 },
    "reverb": { "size": 0.7 }
  })");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Wav wav = ParseWav(ReadBytes(Output("loop")));
  ASSERT_EQ(wav.error, "");
  ASSERT_EQ(wav.Frames(), 88200u);  // 2 s: one bar of 4/4 at 120 beats a minute
  for (const auto& x : wav.samples) {
    EXPECT_LE(std::abs(x.back() - x.front()), 1.5 * LargestStepNearEnds(x, 64));
    int startPeak = 0;
    for (std::size_t i = 0; i < 4410; ++i) startPeak = std::max(startPeak, std::abs(x[i]));
    EXPECT_GT(startPeak, wav.Peak() / 4) << "the tail did not reach the start";
  }
}

// A recipe with one sine instrument "blip": an effect playing `events`, or a one-bar loop
// playing `part`; `extra` adds top-level fields.
std::string Effect(const std::string& events, const std::string& extra = "",
                   const std::string& wave = "sine") {
  return R"({ "kind": "effect", "length": 0.2, )" + extra +
         R"("instruments": { "blip": { "layers": [ { "wave": ")" + wave +
         R"(" } ] } }, "events": [ )" + events + " ] }";
}
std::string Music(const std::string& part) {
  return R"({ "kind": "music", "tempo": 100, "bars": 1,
              "chords": [ { "bass": "C2", "tones": ["C4"] } ],
              "instruments": { "blip": { "layers": [ { "wave": "sine" } ] } },
              "parts": [ )" +
         part + " ] }";
}

TEST_F(Recipes, BadRecipesFailWithThePathOfTheFaultAndWriteNothing) {
  const std::string note = R"({ "instrument": "blip", "at": 0, "length": 0.1 })";
  struct Case {
    const char* why;
    std::string json;
    const char* message;
  };
  const Case cases[] = {
      {"not JSON", R"({ "kind": "effect", )", "parse"},
      {"unknown kind", R"({ "kind": "song" })", "kind"},
      {"misspelt field", Effect(note, R"("lenght": 0.3, )"), "lenght: unknown field"},
      {"unknown wave", Effect(note, "", "sin"), "instruments.blip.layers[0].wave"},
      {"negative time", Effect(R"({ "instrument": "blip", "at": -0.1, "length": 0.1 })"),
       "events[0].at"},
      {"note after the end", Effect(R"({ "instrument": "blip", "at": 0.5, "length": 0.1 })"),
       "events[0].at: starts after the end"},
      {"missing instrument", Effect(R"({ "instrument": "bell", "at": 0, "length": 0.1 })"),
       "no instrument \"bell\""},
      {"bad note name", Effect(R"({ "instrument": "blip", "at": 0, "length": 0.1, "note": "H4" })"),
       "events[0].note"},
      {"short melody bar",
       Music(R"({ "instrument": "blip", "play": "melody", "melody": "C5:4 D5:4" })"),
       "parts[0].melody: 8 steps where a bar has 16"},
      {"hold after a rest",
       Music(R"({ "instrument": "blip", "play": "bass", "pattern": "x...-..........." })"),
       "step 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const ToolRun run = Render("bad", c.json);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(Output("bad")));
  }
}

}  // namespace
