// The core loop under load: a full board of fifteen drills, ten of them working at double speed;
// and the same with every timed bonus running for real: the UFO always in flight, double speed
// and five-fold earnings granted through their panels, and the free-box timer trying its boxes.
#include "Host.h"

#include "board/MergeBaseCell.h"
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

#include <filesystem>
#include <memory>

namespace {

// A started game with the busiest board the rules allow.
std::unique_ptr<HeadlessHost> BusyGame() {
  engine::log::SetVerbose(false);
  engine::assets::SetDir(DS_ASSET_DIR);
  engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
  // Saves go to memory when it can: the disk's flush is measured by the save benchmarks.
  std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  auto dir = base / "drillstone-game-bench";
  std::filesystem::remove_all(dir);
  engine::Platform::Get().SetDocumentFolder(dir);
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
  DrillControl::DoubleSpeedSource = [] { return true; };
  return host;
}

// Keeps every bonus running: a UFO in flight, double speed and five-fold earnings granted the
// way a player grants them (the fairystone buttons of their panels).
struct Bonuses {
  UFOControl& ufo = *UFOControl::current;
  UFORewardControl& reward = *UFORewardControl::current;
  DoubleSpeedControl& speed = *DoubleSpeedControl::current;

  Bonuses() {
    DrillControl::DoubleSpeedSource = [] { return DoubleSpeedControl::current->nowDouble(); };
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

void Run(benchmark::State& state, double fps, double seconds, bool draw, bool bonuses = false) {
  auto host = BusyGame();
  std::unique_ptr<Bonuses> keep;
  if (bonuses) keep = std::make_unique<Bonuses>();
  const int frames = static_cast<int>(seconds * fps);
  for (auto _ : state) {
    for (int i = 0; i < frames; ++i) {
      host->clock().Advance(1.0 / fps);
      host->app().Frame();
      if (keep) keep->Keep();
      if (draw) host->app().Draw();
    }
  }
  state.counters["frames"] = frames;
  // Seconds per frame (shown in the time unit's own prefix, e.g. "4.1u" for microseconds).
  state.counters["frame"] = benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  DrillControl::DoubleSpeedSource = nullptr;
}

// One minute at 60 frames a second, without and with drawing.
void BM_MinuteOfPlay(benchmark::State& state) { Run(state, 60, 60, false); }
void BM_MinuteOfPlayDrawn(benchmark::State& state) { Run(state, 60, 60, true); }
// One hour of game time as fast as the loop goes, at coarse frames.
void BM_HourOfPlaySixtyFps(benchmark::State& state) { Run(state, 60, 3600, false); }
void BM_HourOfPlayTenFps(benchmark::State& state) { Run(state, 10, 3600, false); }
void BM_HourOfPlayOneFps(benchmark::State& state) { Run(state, 1, 3600, false); }

// The same with every bonus running.
void BM_HourOfPlayAllBonuses(benchmark::State& state) { Run(state, 60, 3600, false, true); }
void BM_MinuteOfPlayAllBonusesDrawn(benchmark::State& state) { Run(state, 60, 60, true, true); }

BENCHMARK(BM_MinuteOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MinuteOfPlayDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HourOfPlaySixtyFps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HourOfPlayTenFps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HourOfPlayOneFps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HourOfPlayAllBonuses)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MinuteOfPlayAllBonusesDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
