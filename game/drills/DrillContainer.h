#pragma once
// The digging field: ten drill slots that the player level unlocks, the label and segmented
// gauge of slots in use and allowed, the restart of the drills that were working when the game
// was left, and the gold-per-second figure shown to the player.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "values/BigInt.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
}
class DrillControl;
class DrillDataObject;
class VxLabel;

class DrillContainer : public engine::Behaviour, public engine::Current<DrillContainer> {
 public:
  DrillContainer();

  std::vector<DrillControl*> drillObjects;
  std::vector<engine::Image*> drillEffects;
  std::vector<engine::Node*> drillShowEffects;
  VxLabel* canSetDrillLabel = nullptr;
  std::vector<engine::Image*> drillCountImages;  // the last one is the top segment
  // The shown segments stand side by side from here, as in a layout group.
  float segmentStartX = 0, segmentPitch = 0;
  // Segment looks: colours of plain rounded segments.
  engine::Color fillSprite = engine::Color::Rgb(0x59d64a), emptySprite = engine::Color::Rgb(0x2c3142);
  engine::Color topFillSprite = engine::Color::Rgb(0xffd54a), topEmptySprite = engine::Color::Rgb(0x3a3f52);
  engine::Color bottomFillSprite = engine::Color::Rgb(0x3fb843), bottomEmptySprite = engine::Color::Rgb(0x262a39);
  std::vector<DrillDataObject*> StartWorkDrills;

  // The bonus switches the earning reads at every tick: double speed and the UFO's five-fold.
  // Their owners sit above this folder; scene/ wires the sources. Unset, both are off.
  std::function<bool()> DoubleSpeedSource;
  std::function<bool()> FiveTimesSource;
  bool DoubleSpeed() const { return DoubleSpeedSource && DoubleSpeedSource(); }
  bool FiveTimes() const { return FiveTimesSource && FiveTimesSource(); }

  bool CanSetDrill() const;
  void SetDrill(DrillDataObject* data);
  // The world position of the slot that worked the record (zero when none did).
  engine::Vec2 RemoveDrill(DrillDataObject* data);
  void SetDrillCountLabel();
  void SetStartDrills();
  // The drills stored as working at launch are all back at work (their start is staggered).
  bool StartDrillsDone() const { return !startingDrills_; }
  // The earning figure of the rules: the sum of each working drill's table earning E scaled by
  // the stage (times 2, 5 or 10 with the bonuses). It is half of what the drills pay (each tick
  // pays 2 × E), so the offline reward uses it, and the label shows GoldPerSecond instead.
  BigInt EarnPerSec() const;
  // How fast the background digs for the working drills, in field units a second: the sum of
  // their levels × 0.05, × 0.075 with one bonus, × 0.1 with both.
  float ScrollSpeed() const;
  // What the working drills really pay per second now, every bonus counted: the sum of their
  // ticks (2 × E scaled by the stage, five-fold with the UFO) times their ticks per second.
  BigInt GoldPerSecond() const;
  DrillControl* GetDrill() const;
  engine::Node* GetDrillShowEffect() const;
  int currentSetDrillCount() const;
  void CheckBugDrill() const;
  nlohmann::json StateJson() const;
  // The earning may have changed (a drill started or stopped, a merge, a bonus, a stage): the
  // background takes the new speed, then earningChangeEvent tells the gold-per-second label.
  void EarningChanged();
  engine::Event<> earningChangeEvent;
  // A slot started working a drill: the board hides its merge highlights.
  engine::Event<> drillSetEvent;
  // A working drill's tick bit into the ground here (world position): the coin flies from it.
  engine::Event<engine::Vec2> earnTickEvent;

  void Awake() override;

 private:
  engine::Routine StartDrills();
  bool startingDrills_ = false;
};
