/*
 * Reads the developer settings once, at construction, and one second after Start passes the
 * configured resources to AddToPurse. That function has to be set within this second, otherwise
 * AddResource returns without adding anything.
 */
#include "startup/GameControl.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "startup/VxGameControl.h"
#include "values/BigInt.h"

GameControl::GameControl() : engine::Behaviour("GameControl") {
  const auto& s = engine::Settings::Get();
  ResetAllDrillData = s.GetBool("GameControl.ResetAllDrillData");
  AddFairystone = s.GetBool("GameControl.AddFairystone");
  Fairystone = s.GetInt("GameControl.Fairystone");
  AddGold = s.GetBool("GameControl.AddGold");
  GoldAmount = s.GetString("GameControl.GoldAmount", "0");
  FinishTutorial = s.GetBool("GameControl.FinishTutorial");
}

void GameControl::Start() {
  bool dev = VxGameControl::DevMode();
  for (engine::Node* n : DevObjects) {
    if (n) n->SetActive(dev);
  }
  Invoke(1.0, [this] { AddResource(); });
}

void GameControl::AddResource() {
  if (!VxGameControl::DevMode() || !AddToPurse) return;
  if (AddFairystone) AddToPurse(Fairystone, BigInt(0));  // counts as earned
  if (AddGold) {
    // Fairystone has been handed over by this point, so an unreadable GoldAmount costs only the
    // gold and leaves an error in the log.
    auto gold = BigInt::Parse(GoldAmount);
    if (!gold) {
      engine::log::Error("GameControl.GoldAmount must be decimal digits, not '{}'", GoldAmount);
      return;
    }
    AddToPurse(0, *gold);
  }
}
