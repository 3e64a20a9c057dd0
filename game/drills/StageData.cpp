#include "drills/StageData.h"

#include "balance/StoredRanges.h"
#include "engine/scene/Widgets.h"
#include "text/Localize.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "values/StoredRange.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <string>

int StageData::currentStage() {
  if (_currentStage->val() == 0) _currentStage->val(1);
  // A save from a build with a longer stage table: the last stage here is the one that never
  // ends. Below 1 there is no stage: the first.
  StoredRanges::Hold(*_currentStage, StoredRanges::Loaded(0));
  return _currentStage->val();
}

void StageData::setCurrentStage(int stage) {
  _currentStage->val(stage);
  // Listeners read the new stage's multiplier (the gold-per-second label, the shop's earnings).
  if (StageStaticData::current) staticData = StageStaticData::current->GetData(currentStage());
  stageChangeEvent.Raise(stage);
}

namespace {

// One decimal with digit grouping ("N1"): the value is first cut to 15 significant digits and
// then rounded half away from zero, so 1.15 shows as 1.2 although its binary value is lower.
std::string N1(double v) {
  double cut = std::stod(fmt::format("{:.15g}", v));
  double tenths = std::round(std::abs(cut) * 10.0);
  auto whole = static_cast<long long>(tenths / 10.0);
  int decimal = static_cast<int>(tenths - static_cast<double>(whole) * 10.0);
  std::string digits = std::to_string(whole);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return (cut < 0 && tenths > 0 ? "-" : "") + grouped + "." + std::to_string(decimal);
}

}  // namespace

std::string StageData::MultiplierText(double earingUp) { return " x" + N1(earingUp); }

void StageData::MakeData() {
  // The label's word follows the language at once.
  language_ = Localize::LocalChangeEvent.Subscribe([this] {
    earningStr.clear();
    shownStage_ = -1;
    if (_currentStage) LeftGoldSet();
  });
  DigGold.emplace(category, "dig");
  _currentStage.emplace(category, "current");
  if (DigGold->val() < BigInt(StoredRanges::Of(DigGold->key(), {}).lo)) {
    engine::log::Warning("stored value {0} = {1} is out of range; repaired to 0", DigGold->key(), DigGold->val().ToString());
    DigGold->SetValue(BigInt(0));
  }
  staticData = StageStaticData::current->GetData(currentStage());
  SetBeforeStatic();
  if (StageGauge) {
    StageGauge->minValue = 0;
    StageGauge->maxValue = 100;
  }
  LeftGoldSet();
}

void StageData::AddGoldReserve(const BigInt& gold) {
  DigGold->AddValue(gold);
  // The table's last stage never ends: its gauge stays full and digging goes on.
  bool last = !StageStaticData::current->HasStage(currentStage() + 1);
  if (!last && DigGold->val() > staticData.goldReserve) {
    setCurrentStage(currentStage() + 1);
    SetBeforeStatic();
    DigGold->SetValue(BigInt(0));
    stageUpEvent.Raise(MultiplierText(staticData.earingUp));
  }
  LeftGoldSet();
}

void StageData::SetBeforeStatic() {
  percentKnown_ = false;
  beforeStaticData = StageStaticData::current->GetData(std::max(currentStage() - 1, 1));
  totalValue = staticData.goldReserve - beforeStaticData.goldReserve;
  if (totalValue.IsZero()) totalValue = staticData.goldReserve;
}

void StageData::LeftGoldSet() {
  // The percentage changes only when the dug gold leaves [percentFrom_, percentTo_); between
  // those bounds nothing needs working out again, which matters at twenty ticks a second.
  const BigInt& dug = DigGold->val();
  if (!percentKnown_ || dug < percentFrom_ || dug >= percentTo_) {
    BigInt p = totalValue.IsZero() ? BigInt(0) : dug * BigInt(100) / totalValue;
    percent_ = static_cast<int>(std::clamp<int64_t>(p.ToInt64Saturated(), 0, 100));
    if (totalValue.Sign() > 0 && dug.Sign() >= 0) {
      // The smallest dug gold of percentage p is ceil(p × total / 100).
      percentFrom_ = (p * totalValue + BigInt(99)) / BigInt(100);
      percentTo_ = ((p + BigInt(1)) * totalValue + BigInt(99)) / BigInt(100);
      percentKnown_ = true;
    }
  }
  if (earningStr.empty()) earningStr = TextUnit::GetText(StringFileName::defaults, "earnings");
  // The label only changes with the stage; it is not rebuilt for every tick.
  if (shownStage_ != staticData.stage) {
    shownStage_ = staticData.stage;
    depthText_ = earningStr + MultiplierText(staticData.earingUp);
  }
  if (DepthLabel && DepthLabel->GetText() != depthText_) DepthLabel->SetText(depthText_);
  if (StageGauge) StageGauge->SetValue(static_cast<float>(percent_));
}

nlohmann::json StageData::StateJson() const {
  if (!_currentStage) return nullptr;
  return {{"stage", _currentStage->val()}, {"dug", DigGold->val().ToString()}, {"reserve", staticData.goldReserve.ToString()},
          {"multiplier", staticData.earingUp}, {"percent", percent()}, {"label", DepthLabel ? DepthLabel->GetText() : ""}};
}
