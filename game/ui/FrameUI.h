#pragma once
// A frame-rate readout for developers: the average frames per second over half a second.
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

class FrameUI : public engine::Behaviour {
 public:
  explicit FrameUI(engine::Text* text);
  float updateInterval = 0.5f;
  void Start() override;
  void Update() override;

 private:
  engine::Text* frameText;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  bool enabled_ = true;
};
