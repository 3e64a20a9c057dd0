#pragma once
#include "engine/core/Routine.h"

class CoroutineUtil {
 public:
  // Ends in the first frame in which `time` seconds of real time have passed; real time keeps
  // running while game time is slowed or stopped.
  static engine::WaitForRealSeconds WaitForRealSeconds(float time) { return engine::WaitForRealSeconds(time); }
};
