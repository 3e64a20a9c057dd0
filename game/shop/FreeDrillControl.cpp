#include "shop/FreeDrillControl.h"

#include "balance/StoredRanges.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "board/MergeControl.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "engine/core/Log.h"
#include "startup/GameTimer.h"
#include "util/ChanceCalculate.h"
#include "values/StoredRange.h"

#include <algorithm>
#include <cstdint>

FreeDrillControl::FreeDrillControl() : engine::Behaviour("freeDrill") {}

void FreeDrillControl::MakeData() {
  GetTime.emplace(category, "getTime");
  // A second after now (a clock set back, an edited save) would hold the catch-up back for as
  // long; 0 stays 0 (a new game that never tried).
  StoredRanges::Hold(*GetTime, StoredRanges::Loaded(GameTimer::TimeStamp()));
  if (catchUp_) CancelInvoke(catchUp_);
  if (repeat_) CancelInvoke(repeat_);
  catchUp_ = Invoke(kFirstCatchUp, [this] {
    catchUp_ = 0;
    CheckBoxCount();
  });
  // Game time stands still in the background; the catch-up on resume makes up for it.
  repeat_ = InvokeRepeating(FormulaData::FreeDrillGetTime, FormulaData::FreeDrillGetTime, [this] { GetBox(); });
}

int FreeDrillControl::BoxLevel(const DrillStatic& row) { return ChanceCalculate::Chance(kHigherLevelPercent) ? row.boxMax : row.boxMin; }

void FreeDrillControl::GetBox() {
  if (!GetTime || (HoldSource && HoldSource())) return;
  GetTime->val(GameTimer::TimeStamp());
  MergeControl* board = MergeControl::current;
  if (!LvData::current || LvData::current->level() < kMinPlayerLevel || !board || board->CheckCellFull()) return;
  int m = DrillData::current ? DrillData::current->MaxLv() : 1;
  int lv = BoxLevel(DrillStaticData::current->GetDrillData(m));
  // Enters the first free cell, and takes the gold box when it is due; while drills wait in
  // the board's queue nothing is placed.
  board->NewMergeObejct(lv, true);
}

void FreeDrillControl::CheckBoxCount() {
  if (!GetTime || GetTime->val() <= 0) return;
  MergeControl* board = MergeControl::current;
  if (!board) return;
  int64_t periods = (int64_t{GameTimer::TimeStamp()} - GetTime->val()) / FormulaData::FreeDrillGetTime;
  int64_t n = std::min<int64_t>(board->EmptyCellCount(), periods);
  // n is counted once: the first attempt moves GetTime to now.
  for (int64_t i = 0; i < n; ++i) GetBox();
}

void FreeDrillControl::OnApplicationPause(bool paused) {
  engine::log::Info("FreeDrill pause : {0}", paused);
  if (paused) return;
  // The resume reaches the game clock and this component in no fixed order, and the time away
  // counts only once the clock has read the device again. So the catch-up waits for the next
  // frame, when every component has heard the resume.
  if (catchUp_) CancelInvoke(catchUp_);
  catchUp_ = Invoke(0, [this] {
    catchUp_ = 0;
    CheckBoxCount();
  });
}

nlohmann::json FreeDrillControl::StateJson() const {
  if (!GetTime) return nullptr;
  return {{"getTime", GetTime->val()}, {"catchUpPending", catchUp_ != 0}};
}
