#pragma once
// Developer resources (settings GameControl.*): in developer mode, one second after the start,
// fairystone and gold can be added to the purse; the drill records can be reset at start-up;
// the first-play tutorial can be marked finished.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"
#include "values/BigInt.h"

#include <functional>
#include <string>
#include <vector>

class GameControl : public engine::Behaviour, public engine::Current<GameControl> {
 public:
  GameControl();

  bool ResetAllDrillData = false;
  bool AddFairystone = false;
  int Fairystone = 0;
  bool AddGold = false;
  std::string GoldAmount = "0";
  // Every game starts with the first-play tutorial finished (tests, benchmarks, the driver's
  // free play); not tied to developer mode, so that nothing else changes with it.
  bool FinishTutorial = false;
  std::vector<engine::Node*> DevObjects;
  // Where the resources go: the purse, which sits above start-up (scene/ sets it).
  std::function<void(int fairystone, const BigInt& gold)> AddToPurse;

  void Start() override;
  void AddResource();
};
