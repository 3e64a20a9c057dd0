/*
 * Takes a level-up from request to closing effects. Show starts a routine that waits until the
 * other milestone panels are closed and MilestoneGate is open; _show then gathers what the levels
 * brought into rewardObjects, and ShowEffectObject reveals them slot by slot. The gold and
 * fairystone totals stay in members because hide reads them later to choose the effects.
 */
#include "bonus/LvUpEffectUIControl.h"

#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "bonus/LvUpEffectObject.h"
#include "bonus/MaxDrillUpEffectUIControl.h"
#include "bonus/MilestoneGate.h"
#include "bonus/StageUpEffectUIControl.h"
#include "engine/scene/Widgets.h"
#include "text/NumberFormat.h"
#include "ui/VxLabel.h"

#include <algorithm>

LvUpEffectUIControl::LvUpEffectUIControl() : UIPanelBack("levelUpPanel") {}

nlohmann::json LvUpEffectUIControl::StateJson() const {
  nlohmann::json rewards = nlohmann::json::array();
  // Indexed by the number of the Reward value, so the order here must follow the enum.
  static constexpr const char* kKinds[] = {"drill", "coin", "gem", "cell"};
  for (const auto& r : rewardObjects) rewards.push_back({{"text", r.rewardCount}, {"kind", kKinds[static_cast<int>(r.reward)]}});
  return {{"open", NowThisPanelShow}, {"level", ls.lv}, {"rewards", rewards}, {"slotsShown", shownSlots()}};
}

int LvUpEffectUIControl::shownSlots() const {
  int n = 0;
  for (const auto* slot : effectObjects) n += slot->activeSelf();
  return n;
}

void LvUpEffectUIControl::Show(int lv) { Show(lv, lv - 1); }

void LvUpEffectUIControl::Show(int lv, int from) { StartRoutine(waitForMaxDrillEffect(lv, from)); }

engine::Routine LvUpEffectUIControl::waitForMaxDrillEffect(int lv, int from) {
  // The conditions are tested together, so one panel closing while another is open does not let
  // this one through.
  co_await engine::WaitUntil([] {
    auto* maxDrill = MaxDrillUpEffectUIControl::current.get();
    auto* stage = StageUpEffectUIControl::current.get();
    return (!maxDrill || !maxDrill->NowThisPanelShow) && (!stage || !stage->NowThisPanelShow) && MilestoneGate::Open();
  });
  _show(lv, from);
}

void LvUpEffectUIControl::_show(int lv, int from) {
  ShowUIDrillDown([this] { hide(); });
  for (auto* slot : effectObjects) slot->SetActive(false);
  rewardObjects.clear();
  if (LvLabel) LvLabel->SetText(std::to_string(lv));
  ls = LvStaticData::current->GetData(lv);
  // Everything the levels above `from` brought: one cell a level up to 10, one working slot a
  // level up to 9, and every level's reward (a jump of several levels pays each of them).
  auto cells = [](int L) { return std::min(L + 3, FormulaData::MaxDrillCellWithoutNoPurchase); };
  // Below the caps, going from level 2 to 4 gives cells 5 to 7 and slots 3 to 5, so two of each
  // are shown. At a cap the difference becomes 0 and the entry is left out.
  auto slots = [](int L) { return std::min(L + 1, FormulaData::MaxDrillCountField); };
  // Keeps the loop from asking for rows below level 1 and the differences from going negative. It
  // needs lv to be at least 0; with from equal to lv no reward is listed.
  from = std::clamp(from, 0, lv);
  rewardGold_ = BigInt(0);
  rewardFairystone_ = 0;
  for (int L = from + 1; L <= lv; ++L) {
    LvStatic row = LvStaticData::current->GetData(L);
    rewardGold_ += row.rewardGold;
    // A negative amount in a row counts as 0, so it cannot eat into what the other levels pay.
    rewardFairystone_ += std::max(row.rewardFairystone, 0);
  }
  if (int n = cells(lv) - cells(from); n > 0) rewardObjects.push_back({std::to_string(n), cellImg, Reward::Cell});
  if (int n = slots(lv) - slots(from); n > 0) rewardObjects.push_back({std::to_string(n), drillCount, Reward::Drill});
  if (rewardGold_.Sign() > 0) rewardObjects.push_back({NumberFormat::ToMString(rewardGold_.ToString()), gold, Reward::Coin});
  if (rewardFairystone_ > 0) rewardObjects.push_back({std::to_string(rewardFairystone_), gem, Reward::Gem});
  // A show over an open panel starts the slots again for the new level.
  if (slotRoutine_) StopRoutine(slotRoutine_);
  // The id is kept so that the next show can stop this run before it touches the slots again.
  slotRoutine_ = StartRoutine(ShowEffectObject());
}

engine::Routine LvUpEffectUIControl::ShowEffectObject() {
  // Slots are filled in the order the rewards were pushed; rewards beyond the number of slots are
  // not shown.
  for (size_t i = 0; i < rewardObjects.size() && i < effectObjects.size(); ++i) {
    co_await engine::WaitForSeconds(delay);
    effectObjects[i]->SetActive(true);
    const RewardObject& r = rewardObjects[i];
    effectObjects[i]->Show(r.rewardCount, r.rewardSprite, static_cast<int>(r.reward));
  }
}

void LvUpEffectUIControl::hide() {
  // Only the effects: LvData credited the reward when the level rose.
  if (rewardFairystone_ > 0 && GemEffectShow) GemEffectShow(rewardFairystone_);
  if (rewardGold_.Sign() > 0 && CoinEffectShow) CoinEffectShow();
}
