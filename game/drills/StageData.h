#pragma once
// The stage being dug: its number and the gold dug in it. When the dug gold passes the stage's
// reserve, the next stage begins and its earning multiplier applies to every drill.
#include "balance/StageStaticData.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "values/BigInt.h"
#include "values/DataBase.h"
#include "values/VxBigInt.h"
#include "values/VxInt.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Slider;
}
class VxLabel;

class StageData : public DataBase, public engine::Current<StageData> {
 public:
  static constexpr std::string_view category = "stage";

  std::optional<VxBigInt> DigGold;        // "stagedig"
  std::optional<VxInt> _currentStage;     // "stagecurrent"
  DataIntDelegate stageChangeEvent;
  // A stage was passed, with the new multiplier as the labels show it (" x1.5"); the new-stage
  // panel listens (wired by scene/).
  DataStringDelegate stageUpEvent;
  VxLabel* DepthLabel = nullptr;
  engine::Slider* StageGauge = nullptr;
  StageStatic staticData;
  StageStatic beforeStaticData;
  BigInt totalValue;
  std::string earningStr;

  // 1 or more: a stored 0 reads (and is stored) as 1.
  int currentStage();
  void setCurrentStage(int stage);

  void MakeData();
  // Counts dug gold; passes at most one stage per call, discarding what lies beyond its reserve.
  void AddGoldReserve(const BigInt& gold);
  void SetBeforeStatic();
  void LeftGoldSet();
  // The gauge's fill in percent (0 … 100) as last shown.
  int percent() const { return percent_; }
  // " x1.5": the multiplier as the labels show it.
  static std::string MultiplierText(double earingUp);
  nlohmann::json StateJson() const;

 private:
  int percent_ = 0;
  int shownStage_ = -1;
  engine::Subscription language_;
  bool percentKnown_ = false;
  BigInt percentFrom_, percentTo_;
  std::string depthText_;
};
