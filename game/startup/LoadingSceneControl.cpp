/*
 * Loads the game scene in the background while a progress bar eases after it, and holds back the
 * switch until the bar is full. Load runs as a routine, one step a frame.
 */
#include "startup/LoadingSceneControl.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/App.h"
#include "engine/scene/Widgets.h"

LoadingSceneControl::LoadingSceneControl(int gameScene) : engine::Behaviour("LoadingSceneControl"), gameScene_(gameScene) {}

nlohmann::json LoadingSceneControl::StateJson() const {
  return {{"fill", progressBar ? progressBar->fillAmount : 0.f}, {"progress", load_ ? load_->progress() : 0.f}};
}

float LoadingSceneControl::loadProgress() const { return load_ ? load_->progress() : 0.f; }

void LoadingSceneControl::Start() { StartRoutine(Load()); }

engine::Routine LoadingSceneControl::Load() {
  co_await engine::NextFrame();
  auto op = engine::App::current->LoadSceneAsync(gameScene_);
  load_ = op;
  // Cleared before the first wait, so the scene cannot switch in ahead of the bar.
  op->allowSceneActivation = false;
  float timer = 0;
  while (!op->isDone()) {
    co_await engine::NextFrame();
    timer += engine::Time::deltaTime();
    float p = op->progress();
    float fill = progressBar ? progressBar->fillAmount : 0;
    if (p >= 0.9f) {
      fill = engine::LerpClamped(fill, 1.0f, timer);
      if (fill == 1.0f) op->allowSceneActivation = true;
    } else {
      // With the bar at 0.2, progress at 0.6 and timer at 0.5, the bar moves to 0.4. Catching up
      // resets timer, so the next rise starts gently again.
      fill = engine::LerpClamped(fill, p, timer);
      if (fill >= p) timer = 0;
    }
    if (progressBar) progressBar->fillAmount = fill;
  }
}
