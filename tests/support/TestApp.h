#pragma once
// An application on virtual clocks with one empty scene, for tests of components.
#include "engine/core/Clock.h"
#include "engine/scene/App.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>

namespace testing_support {

struct TestApp {
  engine::VirtualClock clock;
  engine::VirtualDeviceClock device{clock, 1'700'000'000};
  engine::App app{clock, nullptr, nullptr};
  engine::Node* root = nullptr;

  // `build` adds the scene's first nodes under the root, as a scene builder does: they are
  // woken (Awake) once the whole scene exists.
  explicit TestApp(std::function<void(engine::Node& root)> build = {}) {
    app.deviceClock = &device;
    app.AddScene({"test", {}, [this, build] {
                    auto r = std::make_unique<engine::Node>("root");
                    root = r.get();
                    if (build) build(*r);
                    return r;
                  }});
    app.LoadScene(0);
    Step(0);
  }
  void Step(double dt) {
    clock.Advance(dt);
    app.Frame();
  }
  // Runs frames of `dt` until `seconds` have passed.
  void Run(double seconds, double dt = 1.0 / 60) {
    long n = static_cast<long>(seconds / dt + 0.5);
    for (long i = 0; i < n; ++i) Step(dt);
  }
};

}  // namespace testing_support
