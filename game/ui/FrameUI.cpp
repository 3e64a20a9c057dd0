/*
 * Collects a rate per frame and, when the interval runs out, shows their mean in red below 10,
 * yellow below 30 and green otherwise.
 */
#include "ui/FrameUI.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Widgets.h"

#include <fmt/format.h>

FrameUI::FrameUI(engine::Text* text) : engine::Behaviour("FrameUI"), frameText(text) {}

void FrameUI::Start() {
  if (!frameText) {
    engine::log::Error("UtilityFramesPerSecond needs a GUIText component!");
    enabled_ = false;
    return;
  }
  timeleft = updateInterval;
}

void FrameUI::Update() {
  if (!enabled_) return;
  float dt = engine::Time::deltaTime();
  // A frame without elapsed time would divide by zero below.
  if (dt <= 0) return;
  timeleft -= dt;
  // At time scale 1 a frame of 0.02 seconds adds 50.
  accum += engine::Time::timeScale() / dt;
  ++frames;
  if (timeleft > 0) return;
  float fps = accum / static_cast<float>(frames);
  frameText->text = fmt::format("{:.2f} FPS", fps);
  frameText->color = fps < 10 ? engine::Color(1, 0, 0) : fps < 30 ? engine::Color(1, 0.92f, 0.016f) : engine::Color(0, 1, 0);
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}
