#pragma once
// The frame's time, sampled once per frame: every routine, delayed call and tween of a frame
// sees the same values. Game time is real time × time scale.
#include <cstdint>

namespace engine {

struct FrameTime {
  double time = 0;               // game seconds since start-up
  double deltaTime = 0;          // game seconds of this frame
  double unscaledTime = 0;       // real seconds since start-up
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double timeScale = 1;
  int64_t frameCount = 0;

  // Starts a new frame that lasts `realDelta` seconds of real time.
  void Step(double realDelta) {
    unscaledDeltaTime = realDelta;
    unscaledTime += realDelta;
    deltaTime = realDelta * timeScale;
    time += deltaTime;
    ++frameCount;
  }
};

// Tolerance of every "at least d seconds have passed" test, so that d made of frame lengths
// that do not add up exactly in binary (30 × 1/60) still ends on time.
inline constexpr double kTimeEpsilon = 1e-6;

// Read access for game code; the running application owns the values.
class Time {
 public:
  static double time() { return frame().time; }
  static float deltaTime() { return static_cast<float>(frame().deltaTime); }
  static double unscaledTime() { return frame().unscaledTime; }
  static float unscaledDeltaTime() { return static_cast<float>(frame().unscaledDeltaTime); }
  static double realtimeSinceStartup() { return frame().unscaledTime; }
  static float timeScale() { return static_cast<float>(frame().timeScale); }
  static void setTimeScale(float scale) { frame().timeScale = scale < 0 ? 0 : scale; }
  static int64_t frameCount() { return frame().frameCount; }

  static FrameTime& frame();
  static void Bind(FrameTime* time);
};

}  // namespace engine
