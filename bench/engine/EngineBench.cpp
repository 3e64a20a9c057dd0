// Engine frame costs: the update phases of a busy scene, the headless start-up to the first
// drawn frame, and software drawing of the main screen.
#include "Host.h"
#include "support/TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/App.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

engine::Routine Pulse(engine::Node* n) {
  for (;;) {
    co_await engine::WaitForSeconds(0.25);
    n->localScale = {1.01f, 1.01f};
    co_await engine::NextFrame();
    n->localScale = {1, 1};
  }
}

class Spinner : public engine::Behaviour {
 public:
  using Behaviour::Behaviour;
  void Update() override { localRotation += 1; }
};

// 200 nodes (some of them behaviours), 100 tweens kept running, 50 routines, 20 repeating calls.
void BM_EngineUpdate(benchmark::State& state) {
  engine::VirtualClock clock;
  engine::App app(clock, nullptr, nullptr);
  engine::Node* root = nullptr;
  app.AddScene({"bench", {}, [&] {
                  auto r = std::make_unique<engine::Node>("root");
                  root = r.get();
                  return r;
                }});
  app.LoadScene(0);
  app.Frame();
  std::vector<engine::Node*> nodes;
  for (int i = 0; i < 200; ++i) {
    engine::Node* n = nullptr;
    if (i % 10 == 0) {
      n = root->Add<Spinner>("s" + std::to_string(i));
    } else {
      n = root->Add<engine::Image>("n" + std::to_string(i));
    }
    nodes.push_back(n);
  }
  for (int i = 0; i < 50; ++i) nodes[i]->StartRoutine(Pulse(nodes[i]));
  int calls = 0;
  for (int i = 0; i < 20; ++i) nodes[50 + i]->InvokeRepeating(0.1, 0.1, [&] { ++calls; });
  auto keepTween = [&](int i) {
    engine::Node* n = nodes[100 + i];
    auto loop = engine::tweens::LocalMoveX(n, static_cast<float>(i % 7) * 10, 0.5).SetLoops(-1, engine::LoopType::Yoyo);
    (void)loop;
  };
  for (int i = 0; i < 100; ++i) keepTween(i);
  for (auto _ : state) {
    clock.Advance(1.0 / 60);
    app.Frame();
  }
  state.counters["tweens"] = static_cast<double>(app.tweens.Count());
  state.counters["routines"] = static_cast<double>(app.scheduler.RoutineCount());
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_EngineUpdate)->Unit(benchmark::kMicrosecond);

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::assets::SetDir(DS_ASSET_DIR);
  engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
  // The main screen as the figures have always measured it, without the tutorial's finger.
  engine::Settings::Get().Override("GameControl.FinishTutorial=true");
  static const testing_support::TempFolder folder("engine-bench");
  engine::Platform::Get().SetDocumentFolder(folder.path());
}

// From nothing to the first drawn frame of the game scene (the loading bar runs on virtual time).
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    HeadlessHost host;
    host.Start();
    while (host.app().sceneName() != "Game") {
      host.clock().Advance(1.0 / 60);
      host.app().Frame();
    }
    host.app().Draw();
  }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SoftwareDrawMainScreen(benchmark::State& state) {
  Prepare();
  HeadlessHost host;
  host.Start();
  while (host.app().sceneName() != "Game") {
    host.clock().Advance(1.0 / 60);
    host.app().Frame();
  }
  host.app().Draw();  // warm the caches
  for (auto _ : state) {
    host.clock().Advance(1.0 / 60);
    host.app().Frame();
    host.app().Draw();
  }
}
BENCHMARK(BM_SoftwareDrawMainScreen)->Unit(benchmark::kMillisecond);

}  // namespace
