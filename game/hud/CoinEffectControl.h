#pragma once
// The coins of the earning ticks: one from each working drill to the gold icon on every tick,
// and the icon's pulse when coins land (one pulse at a time, with its sound). Looks only.
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <vector>

class CoinEffectObject;

class CoinEffectControl : public engine::Behaviour, public engine::Current<CoinEffectControl> {
 public:
  CoinEffectControl();

  std::vector<CoinEffectObject*> effectObjects;
  engine::Node* CoinTransform = nullptr;  // the gold icon
  engine::Sequence sequence;
  bool nowAnim = false;

  // The first free coin flies from `from` to the gold icon; with none free, nothing happens.
  void ShowEffect(engine::Vec2 from);
  void CoinAnim();
  int Flying() const;
  int pulses() const { return pulses_; }
  nlohmann::json StateJson() const;

 private:
  int pulses_ = 0;
  engine::Node* pulseIcon_ = nullptr;  // the icon `sequence` was built for
};
