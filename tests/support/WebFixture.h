#pragma once
// Web access on its own, on a virtual clock, against the stand-in game server on loopback:
// the interface framework (for the pop-up), the busy indicator and one WebAccess.
#include "LocalGameServer.h"

#include "engine/core/Settings.h"
#include "net/WebAccess.h"
#include "startup/Loading.h"
#include "support/UiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct Web {
  Ui ui;
  LocalGameServer server;
  Loading* busy = nullptr;
  WebAccess* web = nullptr;

  explicit Web(const std::vector<std::string>& settings = {}) {
    auto& s = engine::Settings::Get();
    s.Set("WebAccess.Adress", server.BaseUrl());
    s.Set("WebAccess.TimeOut", 5);
    for (const auto& set : settings) s.Override(set);
    busy = ui.t.root->Add<Loading>();
    web = ui.t.root->Add<WebAccess>();
    ui.t.Step(1.0 / 60);
  }

  // One frame of `dt`, after giving the request in flight up to `wait` seconds of wall time
  // to be answered.
  void Frame(double dt = 1.0 / 60, double wait = 2.0) {
    web->WaitForAnswer(wait);
    ui.t.Step(dt);
  }
  // Frames until `done` holds (true) or `frames` have run (false).
  bool Until(const std::function<bool()>& done, int frames = 60, double dt = 1.0 / 60, double wait = 2.0) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame(dt, wait);
    }
    return done();
  }
  // The message of the pop-up on screen; empty without one.
  std::string PopUpMessage() const { return ui.popup->NowThisPanelShow ? ui.popup->ContextLabel->GetText() : std::string(); }
  bool Busy() const { return busy->loadingSmall->activeSelf() || busy->loadingBack->activeSelf(); }
};

}  // namespace testing_support
