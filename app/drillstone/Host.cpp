#include "Host.h"

#include "engine/core/Settings.h"
#include "scene/GameScenes.h"

#include <ctime>

HeadlessHost::HeadlessHost() {
  auto& s = engine::Settings::Get();
  // The virtual calendar starts at the real date unless a run fixes it.
  int64_t start = static_cast<int64_t>(s.GetDouble("Headless.startUnixTime", static_cast<double>(std::time(nullptr))));
  device_ = std::make_unique<engine::VirtualDeviceClock>(clock_, start);
  renderer_ = engine::SdlRenderer::Offscreen({s.GetFloat("Engine.width", 720), s.GetFloat("Engine.height", 1280)});
}

HeadlessHost::~HeadlessHost() { Stop(); }

void HeadlessHost::Start() {
  Stop();
  audio_ = std::make_unique<engine::NullAudio>();
  app_ = std::make_unique<engine::App>(clock_, renderer_.get(), audio_.get());
  app_->deviceClock = device_.get();
  app_->maxDeltaTime = 0;  // virtual frames are as long as the run asks
  scenes::Register(*app_);
}

void HeadlessHost::Stop() {
  if (!app_) return;
  app_->Quit();
  app_.reset();
  audio_.reset();
}
