#pragma once
// Free boxes: from player level 3 on, every 30 s of play a boxed drill of the highest drill's
// box levels drops onto the first free cell (the upper level one time in five). The boxes
// missed while the game was closed or in the background come when it is back, as far as free
// cells allow: 2 s after start-up and after every resume. The second of the last attempt is
// saved; an attempt moves it even when it places nothing (time with a full board is lost).
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string_view>

struct DrillStatic;

class FreeDrillControl : public engine::Behaviour, public engine::Current<FreeDrillControl> {
 public:
  static constexpr std::string_view category = "freeDrill";
  static constexpr int kMinPlayerLevel = 3;
  static constexpr double kFirstCatchUp = 2;  // seconds after MakeData
  static constexpr float kHigherLevelPercent = 20;

  FreeDrillControl();

  std::optional<VxInt> GetTime;  // "freeDrillgetTime": game-clock second of the last attempt

  // While true no free box comes (the first-play tutorial holds them; scene/ wires it).
  std::function<bool()> HoldSource;

  void MakeData();
  // One attempt: a free box if the player level and the board allow it.
  void GetBox();
  // The catch-up: as many attempts as whole 30 s periods passed since the last attempt, at
  // most one per free cell.
  void CheckBoxCount();
  // The level of one free box from a drill row: boxMax one time in five, else boxMin.
  static int BoxLevel(const DrillStatic& row);

  void OnApplicationPause(bool paused) override;
  nlohmann::json StateJson() const;

 private:
  engine::Scheduler::Id catchUp_ = 0, repeat_ = 0;
};
