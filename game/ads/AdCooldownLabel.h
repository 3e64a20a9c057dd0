#pragma once
// The time until the next advert reward can be had ("2:41"), shown on or under an advert
// button while the gate makes the player wait, hidden otherwise. The scene builder makes the
// label and hands it over.
#include "engine/scene/Behaviour.h"

class VxLabel;

class AdCooldownLabel : public engine::Behaviour {
 public:
  AdCooldownLabel();
  VxLabel* label = nullptr;
  void Start() override { Update(); }
  void Update() override;

 private:
  int shown_ = -1;
};
