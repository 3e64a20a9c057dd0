// The core loop under load: a full board of fifteen drills, ten of them working at double speed;
// the same with every timed bonus running for real (the UFO always in flight, double speed and
// five-fold earnings granted through their panels, the free-box timer trying its boxes); and the
// main screen as a recorded hour of play leaves it (bench/scripts/played-hour-*.txt).
//
// The frames that a benchmark measures run in MeasuredFrames, so that callgrind can count just
// them: DS_BENCH_SECONDS=2 valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*' game_bench
// --benchmark_filter=... (the count divided by the frames is the count per frame).
#include "HeadlessDriver.h"
#include "Host.h"
#include "support/TempFolder.h"

#include "board/MergeBaseCell.h"
#include "board/MergeBoxShowControl.h"
#include "board/MergeCellEffect.h"
#include "hud/GemEffectControl.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "bonus/DoubleSpeedControl.h"
#include "bonus/UFOControl.h"
#include "bonus/UFORewardControl.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillControl.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "startup/MainController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The options the recorded scripts were played with (see bench/scripts/record-played-hour.py).
constexpr const char* kStartTime = "Headless.startUnixTime=1700000000";
constexpr const char* kFreePlay = "GameControl.FinishTutorial=true";
constexpr uint64_t kSeed = 1;

void Prepare(const std::string& name) {
  engine::log::SetVerbose(false);
  engine::assets::SetDir(DS_ASSET_DIR);
  engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
  engine::Settings::Get().Override(kStartTime);
  engine::Settings::Get().Override(kFreePlay);
  engine::Random::Seed(kSeed);
  // Saves go to memory when it can: the disk's flush is measured by the save benchmarks.
  static const testing_support::TempFolder folder(
      "game-bench", std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path());
  auto dir = folder / name;
  std::filesystem::remove_all(dir);
  engine::Platform::Get().SetDocumentFolder(dir);
}

// A screenshot of the measured scene, when DS_BENCH_SHOTS names a folder.
void Shot(HeadlessHost& host, const std::string& name) {
  const char* dir = std::getenv("DS_BENCH_SHOTS");
  if (!dir || !host.renderer()) return;
  host.app().Draw();
  host.renderer()->SaveScreenshot(std::filesystem::path(dir) / (name + ".png"));
}

// A started game with the busiest board the rules allow.
std::unique_ptr<HeadlessHost> BusyGame() {
  Prepare("busy");
  auto host = std::make_unique<HeadlessHost>();
  host->Start();
  while (!MainController::current || !MainController::current->gameStarted) {
    host->clock().Advance(1.0 / 60);
    host->app().Frame();
  }
  LvData& lv = *LvData::current;
  lv.Lv->val(12);
  lv.ExtraCellPurchase->val(true);
  MergeControl::current->SetCellCount();
  for (int i = 0; i < 15; ++i) MergeControl::current->NewMergeObejct(1 + i % 9, false);
  for (int c = 0; c < 10; ++c) {
    MergeObject* piece = MergeControl::current->cells[static_cast<size_t>(c)]->mergeObject;
    DrillContainer::current->SetDrill(piece->dataObject);
    piece->dataObject->nowWork.val(true);
    MergeControl::current->MergeObjectStatusChange(piece->dataObject);
  }
  DrillContainer::current->DoubleSpeedSource = [] { return true; };
  return host;
}

std::string ScriptPath(int fps) { return std::string(DS_SOURCE_DIR) + "/bench/scripts/played-hour-" + std::to_string(fps) + "fps.txt"; }

// Plays a recorded script through the driver; the text of its last `state` line, or an error.
bool Replay(HeadlessHost& host, const std::string& path, std::string& lastState, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream out, err;
  HeadlessDriver driver(host, out, err);
  for (std::string line; std::getline(in, line);) {
    if (!driver.Execute(line)) {
      error = err.str();
      return false;
    }
  }
  std::string text = out.str();
  auto end = text.find_last_not_of('\n');
  auto start = text.rfind('\n', end);
  lastState = text.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? 0 : end - (start == std::string::npos ? 0 : start + 1) + 1);
  return true;
}

bool SameAsRecorded(int fps, const std::string& state, std::string& error) {
  std::ifstream in(std::string(DS_SOURCE_DIR) + "/bench/scripts/played-hour-" + std::to_string(fps) + "fps.end.json");
  std::string expected;
  std::getline(in, expected);
  // The stand-in server's port differs from run to run: it is not part of the state compared.
  static const std::regex port(R"(127\.0\.0\.1:[0-9]+/)");
  if (expected == std::regex_replace(state, port, "127.0.0.1:PORT/")) return true;
  error = "the replay did not reach the recorded end state";
  return false;
}

// The main screen after the recorded hour at ten frames a second: thirteen drills, ten working.
std::unique_ptr<HeadlessHost> PlayedHour(benchmark::State& state) {
  Prepare("hour");
  auto host = std::make_unique<HeadlessHost>();
  host->Start();
  std::string last, error;
  if (!Replay(*host, ScriptPath(10), last, error) || !SameAsRecorded(10, last, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  return host;
}

// Keeps every bonus running: a UFO in flight, double speed and five-fold earnings granted the
// way a player grants them (the fairystone buttons of their panels).
struct Bonuses {
  UFOControl& ufo = *UFOControl::current;
  UFORewardControl& reward = *UFORewardControl::current;
  DoubleSpeedControl& speed = *DoubleSpeedControl::current;

  Bonuses() {
    DrillContainer::current->DoubleSpeedSource = [] { return DoubleSpeedControl::current->nowDouble(); };
    // Every reward draw offers five-fold earnings; the other draws take their lowest value.
    engine::Random::SetIntSource([](int lo, int) { return lo; });
    Keep();
  }
  ~Bonuses() { engine::Random::SetIntSource(nullptr); }
  void Keep() {
    if (!ufo.flying()) ufo.ShowUFO();
    if (speed.LeftTime() < DoubleSpeedControl::kMaxLeftForGrant) Grant([this] { speed.FairystoneUseBtnClicked(); });
    if (!reward.nowFiveTimes() && !reward.NowThisPanelShow) {
      reward.Show();
      Grant([this] { reward.FairystoneBtnClicked(); });
    }
  }
  template <class F>
  void Grant(F press) {
    CurrencyData::current->Fairystone->val(100);
    press();
  }
};
Bonuses* g_bonuses = nullptr;  // kept running after every frame while set

// Keeps every effect of the board and the rewards running on top of the ticks' coins and the
// moving background: a merge effect, a falling box, a fairystone burst and the small coins.
struct Effects {
  void Keep() {
    MergeBaseCell* cell = MergeControl::current->cells.back();
    if (!cell->effect->playing() && cell->mergeObject) cell->effect->ShowEffect(cell->mergeObject->Lv(), cell->mergeObject->DrillImage);
    if (MergeBoxShowControl::current->Falling() == 0) MergeBoxShowControl::current->ShowObject(MergeBoxShowControl::kYellow, cell->WorldPosition(), nullptr);
    GemEffectControl& gems = *GemEffectControl::current;
    if (!gems.BackgroundObject->activeSelf()) {
      gems.Show(10);
      gems.StartEffect();
    }
  }
};
Effects* g_effects = nullptr;

__attribute__((noinline)) void Frames(HeadlessHost& host, int frames, double fps, bool draw) {
  for (int i = 0; i < frames; ++i) {
    host.clock().Advance(1.0 / fps);
    host.app().Frame();
    if (g_bonuses) g_bonuses->Keep();
    if (g_effects) g_effects->Keep();
    if (draw) host.app().Draw();
  }
}

__attribute__((noinline)) void MeasuredFrames(HeadlessHost& host, int frames, double fps, bool draw) { Frames(host, frames, fps, draw); }

void Run(benchmark::State& state, HeadlessHost& host, double fps, double seconds, bool draw) {
  // Under callgrind a shorter stretch does (DS_BENCH_SECONDS=2): the count per frame is the same.
  if (const char* s = std::getenv("DS_BENCH_SECONDS")) seconds = std::atof(s);
  const int frames = std::max(1, static_cast<int>(seconds * fps));
  // Drawn runs start once the scene has settled: the first seconds after the set-up pop every
  // piece in and rasterise each picture once, which is not what a frame usually costs.
  if (draw) Frames(host, static_cast<int>(2 * fps), fps, true);
  for (auto _ : state) MeasuredFrames(host, frames, fps, draw);
  state.counters["frames"] = frames;
  // Seconds per frame (shown in the time unit's own prefix, e.g. "4.1u" for microseconds).
  state.counters["frame"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunBusy(benchmark::State& state, double fps, double seconds, bool draw) {
  auto host = BusyGame();
  Run(state, *host, fps, seconds, draw);
  if (draw) Shot(*host, "busy");
}

// One minute at 60 frames a second, without and with drawing.
void BM_MinuteOfPlay(benchmark::State& state) { RunBusy(state, 60, 60, false); }
void BM_MinuteOfPlayDrawn(benchmark::State& state) { RunBusy(state, 60, 60, true); }
// One hour of game time as fast as the loop goes, at coarse frames.
void BM_HourOfPlaySixtyFps(benchmark::State& state) { RunBusy(state, 60, 3600, false); }
void BM_HourOfPlayTenFps(benchmark::State& state) { RunBusy(state, 10, 3600, false); }
void BM_HourOfPlayOneFps(benchmark::State& state) { RunBusy(state, 1, 3600, false); }

// The busy board with every bonus running, an hour of logic and a minute drawn.
void RunAllBonuses(benchmark::State& state, double seconds, bool draw) {
  auto host = BusyGame();
  Bonuses bonuses;
  g_bonuses = &bonuses;
  Run(state, *host, 60, seconds, draw);
  if (draw) Shot(*host, "bonuses");
  g_bonuses = nullptr;
}
void BM_HourOfPlayAllBonuses(benchmark::State& state) { RunAllBonuses(state, 3600, false); }

// The busiest scene: the busy board with every bonus and every effect running at once.
void RunEveryEffect(benchmark::State& state, double seconds, bool draw) {
  auto host = BusyGame();
  Bonuses bonuses;
  Effects effects;
  g_bonuses = &bonuses;
  g_effects = &effects;
  Run(state, *host, 60, seconds, draw);
  if (draw) Shot(*host, "every-effect");
  g_effects = nullptr;
  g_bonuses = nullptr;
}
void BM_MinuteOfPlayEveryEffect(benchmark::State& state) { RunEveryEffect(state, 60, false); }
void BM_MinuteOfPlayEveryEffectDrawn(benchmark::State& state) { RunEveryEffect(state, 60, true); }
void BM_MinuteOfPlayAllBonusesDrawn(benchmark::State& state) { RunAllBonuses(state, 60, true); }

// Twenty seconds of the main screen after the played hour, drawn at 60 frames a second.
void BM_PlayedHourDrawn(benchmark::State& state) {
  auto host = PlayedHour(state);
  if (!host) return;
  Run(state, *host, 60, 20, true);
  Shot(*host, "played-hour");
}

// The same screen with one drill left working: a frame where little moves (a drill's tick, the
// gold label once a second).
void BM_PlayedHourQuietDrawn(benchmark::State& state) {
  auto host = PlayedHour(state);
  if (!host) return;
  std::ostringstream out, err;
  HeadlessDriver driver(*host, out, err);
  bool kept = false;
  for (size_t c = 0; c < MergeControl::current->cells.size(); ++c) {
    MergeObject* piece = MergeControl::current->cells[c]->mergeObject;
    if (!piece || !piece->dataObject || !piece->dataObject->nowWork.val()) continue;
    if (!kept) {
      kept = true;
      continue;
    }
    driver.Execute("tap board/cell" + std::to_string(c));
  }
  driver.Execute("advance 3");
  Run(state, *host, 60, 20, true);
  Shot(*host, "played-hour-quiet");
}

// The recorded hour replayed in this process (the whole-process run is bench/run's).
void BM_PlayedHourReplay(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Prepare("replay");
    HeadlessHost host;
    host.Start();
    std::string last, error;
    if (!Replay(host, ScriptPath(fps), last, error) || !SameAsRecorded(fps, last, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}

BENCHMARK(BM_MinuteOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MinuteOfPlayDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HourOfPlaySixtyFps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HourOfPlayTenFps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HourOfPlayOneFps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HourOfPlayAllBonuses)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MinuteOfPlayAllBonusesDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MinuteOfPlayEveryEffect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MinuteOfPlayEveryEffectDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayedHourDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayedHourQuietDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayedHourReplay)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
