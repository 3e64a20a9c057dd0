#include "Host.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "net/WebAccess.h"
#include "scene/GameScenes.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

HeadlessHost::HeadlessHost() {
  auto& s = engine::Settings::Get();
  // The virtual calendar starts at the real date unless a run fixes it.
  int64_t start = static_cast<int64_t>(s.GetDouble("Headless.startUnixTime", static_cast<double>(std::time(nullptr))));
  device_ = std::make_unique<engine::VirtualDeviceClock>(clock_, start);
  canvas_ = {s.GetFloat("Engine.width", 720), s.GetFloat("Engine.height", 1280)};
  renderer_ = engine::SdlRenderer::Offscreen(canvas_);
  startUnix_ = start;
  networkWait_ = std::max(0.0, s.GetDouble("Headless.networkWait", 1.0));
  if (s.GetBool("Headless.localServer", true)) {
    server_ = std::make_unique<LocalGameServer>();
    s.Set("WebAccess.Adress", server_->BaseUrl());
    s.Set("WebAccess.Adress_test", server_->BaseUrl());
  }
}

void HeadlessHost::PublishServerClock() {
  // The server's clock runs with the virtual one: time that passes while the game is closed
  // passes on the server too.
  if (server_) server_->SetNow(startUnix_ + static_cast<int64_t>(std::floor(clock_.Seconds())));
}

void HeadlessHost::Step(double dt) {
  if (!app_) return;
  if (WebAccess* web = WebAccess::current) {
    uint64_t request = web->requestInFlight();
    if (request != 0 && request != waitedRequest_) {
      waitedRequest_ = request;
      waitLeft_ = networkWait_;
    }
    if (request != 0 && AnswerDue(*web)) {
      // The stand-in server answers this one at once: the next frame has it however long the
      // machine takes, so a run never depends on its load. A wait this long is a broken server.
      if (!web->WaitForAnswer(kStuckServer))
        throw std::runtime_error("the local game server did not answer " + web->urlInFlight() + " within " +
                                 std::to_string(static_cast<int>(kStuckServer)) + " s");
    } else if (request != 0 && waitLeft_ > 0) {
      auto t0 = std::chrono::steady_clock::now();
      web->WaitForAnswer(waitLeft_);
      waitLeft_ -= std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  clock_.Advance(dt);
  PublishServerClock();
  app_->Frame();
}

bool HeadlessHost::AnswerDue(const WebAccess& web) const {
  if (!server_) return false;
  const std::string url = web.urlInFlight();
  return url.rfind(server_->BaseUrl(), 0) == 0 && server_->AnswersAtOnce(url);
}

HeadlessHost::~HeadlessHost() { Stop(); }

void HeadlessHost::Start() {
  Stop();
  audio_ = std::make_unique<engine::NullAudio>();
  app_ = std::make_unique<engine::App>(clock_, renderer_.get(), audio_.get());
  app_->deviceClock = device_.get();
  app_->maxDeltaTime = 0;  // virtual frames are as long as the run asks
  waitedRequest_ = 0;      // a new game numbers its requests from 1 again
  PublishServerClock();
  scenes::Register(*app_);
}

void HeadlessHost::Kill() {
  app_.reset();
  audio_.reset();
}

void HeadlessHost::Stop() {
  if (!app_) return;
  app_->Quit();
  Kill();
}
