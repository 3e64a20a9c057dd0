/*
 * Turns stored experience into a player level and pays out what each new level brings. MakeData
 * binds the stored values and must run before AddExp or the setters, which dereference them
 * unchecked. From then on AddExp feeds SetExp, which looks the total up in the level table and
 * hands a changed level to LvUpEffect for events and rewards; the gauge and label are refreshed
 * from the same stored values.
 */
#include "drills/LvData.h"

#include "balance/StoredRanges.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "engine/scene/Widgets.h"
#include "ui/VxLabel.h"

#include "values/StoredRange.h"

#include <algorithm>
#include <limits>
#include <string>

void LvData::MakeData() {
  Lv.emplace(category, "lv");
  ExPoint.emplace(category, "exp");
  ExtraCellPurchase.emplace(category, "extra");
  if (Lv->val() == 0) Lv->val(1);
  const StoredRanges::Limits limits = StoredRanges::Loaded(0);
  StoredRanges::Hold(*Lv, limits);
  StoredRanges::Hold(*ExPoint, limits);
  SetExp();
  SetExpGauge();
  SetLvLabel();
  // Raised even when the level did not change, so listeners get a starting value; a level gained
  // in SetExp above has already raised it once.
  lvChangeEvent.Raise(Lv->val());
}

void LvData::AddExp(int lv) {
  // Experience stops at its limit rather than wrapping round to a negative total.
  ExPoint->val(stored_range::SaturatedAdd(ExPoint->val(), std::max(DrillStaticData::current->GetExp(lv), 0)));
  // The level comes first, because the gauge picks its span of the table by the current level.
  SetExp();
  SetExpGauge();
}

int LvData::MergeCellCount(int level, bool extraCells) {
  return std::min(level + 3, FormulaData::MaxDrillCellWithoutNoPurchase) + (extraCells ? 2 : 0);
}

int LvData::DrillSlotCount(int level) { return std::min(level + 1, FormulaData::MaxDrillCountField); }

int LvData::GetMergeCellCount() const { return MergeCellCount(level(), ExtraCellPurchase && ExtraCellPurchase->val()); }

int LvData::LevelOpeningCell(int cell) {
  // The inverse of MergeCellCount: level L shows cells 0 … L + 2.
  if (cell < 4) return 1;
  // Cell 4 opens at level 2, since 2 + 3 = 5 cells are numbered 0 to 4.
  return cell < FormulaData::MaxDrillCellWithoutNoPurchase ? cell - 2 : 0;
}

int LvData::MaxDrillCount() const { return DrillSlotCount(level()); }

void LvData::SetExp() {
  const auto& thresholds = LvStaticData::current->ExpLv;
  for (int L = static_cast<int>(thresholds.size()); L >= 1; --L) {
    // Entry L − 1 is the experience level L needs, and meeting it exactly is enough. With
    // thresholds 0, 100, 300 and 600, a total of 350 stops at L = 3.
    if (ExPoint->val() < thresholds[static_cast<size_t>(L - 1)]) continue;
    if (L == Lv->val()) return;
    // Straight to the highest level reached: one effect, however many levels.
    int from = Lv->val();
    Lv->val(L);
    LvUpEffect(from);
    SetLvLabel();
    return;
  }
}

void LvData::LvUpEffect(int from) {
  lvChangeEvent.Raise(Lv->val());
  if (DrillContainer::current) DrillContainer::current->SetDrillCountLabel();
  // Rewards are credited here, once per level passed; the level-up panel only shows them. A
  // merge that jumps several levels pays each one: skipping them would cheat the player.
  if (CurrencyData::current) {
    // Starts above the old level, which was paid already: from 3 to 6 pays 4, 5 and 6.
    for (int L = std::max(from, 0) + 1; L <= Lv->val(); ++L) {
      LvStatic row = LvStaticData::current->GetData(L);
      if (row.rewardGold.Sign() > 0) CurrencyData::current->Gold->AddValue(row.rewardGold);
      if (row.rewardFairystone > 0) CurrencyData::current->Fairystone->AddValue(row.rewardFairystone);
    }
  }
  lvUpEvent.Raise(Lv->val(), from);
}

void LvData::SetExpGauge() {
  const auto& thresholds = LvStaticData::current->ExpLv;
  int n = static_cast<int>(thresholds.size());
  if (n == 0) return;
  // Entry Lv is the next level's threshold; at the table's end the last span is kept, so the
  // percentage can pass 100.
  int a = std::clamp(Lv->val(), 0, n - 1);
  int max = thresholds[static_cast<size_t>(a)];
  int min = a - 1 < 0 ? 0 : thresholds[static_cast<size_t>(a - 1)];
  if (ExpGauge) {
    ExpGauge->minValue = static_cast<float>(min);
    ExpGauge->maxValue = static_cast<float>(max);
    ExpGauge->SetValue(static_cast<float>(ExPoint->val()));
  }
  float share = max != min ? static_cast<float>(ExPoint->val() - min) / static_cast<float>(max - min) * 100.0f : 100.0f;
  // Bounded first, because converting a float beyond int's range is undefined.
  expPercent_ = static_cast<int>(std::clamp(share, -1e9f, 1e9f));
  if (ExpGaugeText) ExpGaugeText->SetText(std::to_string(expPercent_) + "%");
}

void LvData::SetLvLabel() {
  if (LvLabel) LvLabel->SetText(std::to_string(Lv->val()));
}

nlohmann::json LvData::StateJson() const {
  if (!Lv) return nullptr;
  return {{"level", Lv->val()}, {"exp", ExPoint->val()}, {"expPercent", expPercent()}, {"cells", GetMergeCellCount()}, {"slots", MaxDrillCount()}};
}
