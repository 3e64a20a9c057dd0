#pragma once
// The level-up panel: the new level and its rewards, which pop into their slots 0.3 s apart.
// When it closes, the fairystone burst and the small coins of the gold play (through hooks). The reward itself was credited when the
// level rose; this panel only shows it. It waits while the new-highest-drill or the stage-up
// panel is open.
#include "balance/LvStatic.h"
#include "engine/core/Current.h"
#include "engine/core/Tween.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Image;
}
class LvUpEffectObject;
class VxLabel;

class LvUpEffectUIControl : public UIPanelBack, public engine::Current<LvUpEffectUIControl> {
 public:
  enum class Reward { Drill = 0, Coin = 1, Gem = 2, Cell = 3 };
  struct RewardObject {
    std::string rewardCount;
    std::string rewardSprite;
    Reward reward;
  };

  LvUpEffectUIControl();

  std::vector<LvUpEffectObject*> effectObjects;
  std::vector<RewardObject> rewardObjects;
  VxLabel* LvLabel = nullptr;
  std::string cellImg = "art/icon_cell.svg";
  std::string drillCount = "art/icon_drillcount.svg";
  std::string gold = "art/coin.svg";
  std::string gem = "art/gem.svg";
  LvStatic ls;
  double delay = 0.3;  // between two reward slots

  // The effects on closing, wired by scene/: the fairystone burst and the gold's small coins.
  std::function<void(int fairystone)> GemEffectShow;
  std::function<void()> CoinEffectShow;

  // Shows the panel for level lv once the other milestone panels are closed, with what every
  // level above `from` brought (one level by default).
  void Show(int lv);
  void Show(int lv, int from);
  // Slots shown so far.
  int shownSlots() const;
  nlohmann::json StateJson() const;

 private:
  engine::Routine waitForMaxDrillEffect(int lv, int from);
  void _show(int lv, int from);
  engine::Routine ShowEffectObject();
  void hide();
  engine::Scheduler::Id slotRoutine_ = 0;
  BigInt rewardGold_;
  int rewardFairystone_ = 0;
};
