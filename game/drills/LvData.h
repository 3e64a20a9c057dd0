#pragma once
// The player level and experience. Merges add experience; crossing thresholds of the level
// table raises the level at once to the highest one reached, pays the reward of every level
// passed (once each) and unlocks board cells and working slots.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "values/VxBool.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace engine {
class Slider;
}
class VxLabel;

class LvData : public engine::Current<LvData> {
 public:
  static constexpr std::string_view category = "lvData";

  std::optional<VxInt> Lv;                  // "lvDatalv"
  std::optional<VxInt> ExPoint;             // "lvDataexp"
  std::optional<VxBool> ExtraCellPurchase;  // "lvDataextra"
  // The level as made at start-up and each new level, before its reward: the board unlocks
  // its cells here. Then lvUpEvent (new level, level before), after the rewards: the
  // level-up panel. Wired by scene/.
  engine::Event<int> lvChangeEvent;
  engine::Event<int, int> lvUpEvent;
  VxLabel* LvLabel = nullptr;
  engine::Slider* ExpGauge = nullptr;
  VxLabel* ExpGaugeText = nullptr;

  void MakeData();
  // Adds the experience of a merge that made a drill of level `lv`.
  void AddExp(int lv);
  int GetMergeCellCount() const;
  int MaxDrillCount() const;
  // What a level unlocks, the one place of each rule (the level-up panel and the save-code
  // preview count with them too): board cells, min(level + 3, 13), with the two bought cells
  // on top; working slots, min(level + 1, 10).
  static int MergeCellCount(int level, bool extraCells);
  static int DrillSlotCount(int level);
  // The player level at which board cell c opens; 0 for a cell no level opens (the extra cells).
  static int LevelOpeningCell(int cell);
  // The consequences of reaching level Lv from level `from`: cells, slots, the rewards of
  // every level above `from` up to Lv, the level-up panel.
  void LvUpEffect(int from);
  void SetExp();
  void SetExpGauge();
  void SetLvLabel();

  int level() const { return Lv ? Lv->val() : 1; }
  // The percentage the experience label shows.
  int expPercent() const { return expPercent_; }
  nlohmann::json StateJson() const;

 private:
  int expPercent_ = 0;
};
