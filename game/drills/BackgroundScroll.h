#pragma once
// The field's layered background: a column of soil layers (and the surface above it at the
// start) that rises for 0.4 s after every earning tick, faster the higher the working drills,
// so that the field seems to sink into the ground. Looks only: no rule reads it.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <vector>

class BackgroundScrollObject;
class BackgroundScrollSky;

class BackgroundScroll : public engine::Behaviour, public engine::Current<BackgroundScroll> {
 public:
  static constexpr double kMoveTime = 0.4;

  BackgroundScroll();

  std::vector<BackgroundScrollObject*> ScrollObjects;  // top to bottom
  BackgroundScrollSky* skyObject = nullptr;
  // Where the column starts (below the surface pictures) and the field's top edge, both local.
  float columnTop = 0, viewTop = 0;
  // Canvas pixels per field unit of speed.
  float unit = 36;
  // The slowest the ground moves while it moves, in canvas pixels a second: by the drills'
  // speed alone a level-1 or -2 drill would nudge it by one or two pixels a tick, which no
  // player sees. The speed itself (state "speed") stays the drills' figure.
  static constexpr float kMinPixelsPerSecond = 20;

  void SetSpeed(float speed);
  void Move();
  // At start-up: the surface shows in the surface's stages and rises away as the drills dig;
  // deeper, the column fills the field from its top.
  void SetSky();
  bool moving() const { return moving_; }
  float speed() const { return speed_; }
  void Awake() override;
  void Update() override;
  nlohmann::json StateJson() const;

 private:
  void stop();
  void Rise(float pixels);
  float speed_ = 0;
  bool moving_ = false;
  engine::Scheduler::Id stopCall_ = 0;
  float risen_ = 0;
};
