#pragma once
// The UFO: about once a minute (60 to 70 s) it crosses the digging field in 40 s. Touched, it
// leaves at once and the reward panel opens; the next one is scheduled when that panel closes
// (or at once if the panel could not open). Missed, the next one comes 60 to 70 s after it left.
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>

class TouchableObject;

class UFOControl : public engine::Behaviour, public engine::Current<UFOControl> {
 public:
  static constexpr double kFlightTime = 40;  // seconds from StartPos to EndPos

  UFOControl();

  TouchableObject* UFOObject = nullptr;  // its touch event calls UFOTouched
  engine::Node* StartPos = nullptr;
  engine::Node* EndPos = nullptr;
  // Moved with the UFO while it flies (the saucer's bob and its trail).
  engine::Node* Art = nullptr;
  engine::Node* Trail = nullptr;
  engine::Sequence sequence;
  // While true the UFO stays away and tries again at its next interval (the first-play
  // tutorial holds it; scene/ wires it).
  std::function<bool()> HoldSource;

  // Schedules the next UFO (replacing a schedule that has not come yet).
  void intervalShow();
  // The UFO sets off from StartPos now (what the schedule calls when it comes).
  void ShowUFO();
  void UFOTouched();

  void Start() override;

  bool flying() const;
  nlohmann::json StateJson() const;

 private:
  void hideUFO();
  void StopFlight();
  engine::Scheduler::Id showCall_ = 0, hideCall_ = 0;
  double nextShowAt_ = -1;  // game time of the next show, -1 when none is scheduled
  engine::Tween bob_, trailPulse_;
};
