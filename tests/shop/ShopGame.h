#pragma once
// A started headless game for the shop's tests, online unless a test says otherwise, with
// short cuts to the shop's components and to the game clock.
#include "support/ScenarioGame.h"

#include "bonus/MaxDrillUpEffectUIControl.h"
#include "drills/DrillData.h"
#include "engine/platform/Platform.h"
#include "shop/DrillStoreData.h"
#include "startup/GameTimer.h"

#include <fstream>
#include <string>

namespace shop_testing {

using nlohmann::json;

inline json SourceTable(const std::string& name) {
  std::ifstream in(std::string(DS_SOURCE_DIR) + "/assets/tables/" + name + ".json");
  return json::parse(in);
}

struct ShopGame : testing_support::ScenarioGame {
  explicit ShopGame(const std::string& name, const Tables& tables = {}) : ScenarioGame("shop-" + name, tables) {
    engine::Platform::Get().ForceNetwork(true);
    UntilStarted();
  }
  ~ShopGame() { engine::Platform::Get().ForceNetwork(std::nullopt); }

  DrillStoreData& store() { return *DrillStoreData::current; }
  // Raises the highest drill level as a merge would, then closes the panel that celebrates it.
  void SetMax(int m) {
    DrillData::current->maxDrillLv->val(m);
    Do("frames 1");
    MaxDrillUpEffectUIControl::current->HideUI();
    Do("advance 0.4");
  }
  // The game clock's next tick will be this many seconds after `stamp`'s second.
  static int32_t StampBeforeNextTick(int seconds) { return GameTimer::TimeStamp() + 1 - seconds; }
  // Exactly one tick of the game clock.
  void Tick() { Do("advance 1"); }
  int Count(int lv) { return State()["shop"]["purchaseCounts"][static_cast<size_t>(lv - 1)]; }
  std::string Gold() { return State()["currency"]["gold"]; }
};

}  // namespace shop_testing
