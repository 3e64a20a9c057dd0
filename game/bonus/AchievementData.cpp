/*
 * Builds the quest records from the balance table, counts obtained drills towards the active ones
 * and swaps a claimed quest for a new one. aDatas keeps all records in table order, while
 * currentProgress holds copies of the active ones and may be reordered for display. MakeData has
 * to run first: until it sets made_, counting and widening do nothing.
 */
#include "bonus/AchievementData.h"

#include "balance/StoredRanges.h"
#include "balance/TableRows.h"
#include "drills/DrillData.h"
#include "engine/core/Log.h"
#include "values/StoredRange.h"

#include <algorithm>

void AchievementData::MakeData() {
  aDatas.clear();
  const std::vector<QuestStatic> rows = TableRows::Quests();
  StoredRanges::Limits limits;
  // The bounds of all quests are gathered before the second loop, because each Hold there is given
  // the whole set.
  for (const QuestStatic& row : rows) limits.quests.emplace_back(row.num, row.needQuantity);
  for (const QuestStatic& row : rows) {
    AchievementDataObject q{row.num, row.needLv, row.needQuantity, row.rewardQuantity,
                            std::make_shared<VxBool>(category, completeKey(row.num)), std::make_shared<VxInt>(category, quantityKey(row.num))};
    // A count from a save made with another table may lie outside what this quest needs.
    StoredRanges::Hold(*q.quantity, limits);
    aDatas.push_back(std::move(q));
  }
  // The drill inventory is made after this, so its holder is not bound yet: the level comes
  // from the save as it was loaded (0 in a new game).
  const int m = DrillData::current ? DrillData::current->LoadedMaxLv() : 0;
  BuildActiveList(Limit(m));
  made_ = true;
}

// Takes unclaimed quests in table order up to the limit. `last` blocks only a repeat of the level
// just taken, so rows of one level must stand together: unclaimed levels 2, 2, 3 give the first 2
// and the 3. A claimed row leaves `last` alone, so the next row of its level can still get in.
void AchievementData::BuildActiveList(int limit) {
  currentProgress.clear();
  int last = 0;
  for (const AchievementDataObject& q : aDatas) {
    if (static_cast<int>(currentProgress.size()) >= limit) break;
    if (q.needLv == last || q.claimed()) continue;
    currentProgress.push_back(q);
    last = q.needLv;
  }
}

void AchievementData::AddDataValue(int lv, int count) {
  if (!made_ || count <= 0) return;
  for (AchievementDataObject& q : currentProgress) {
    if (q.needLv != lv) continue;
    // Added in 64 bits so that a large count cannot overflow, then capped: 8 counted plus 5 with
    // 10 needed stores 10. A full quest raises the event again on later calls until it is claimed.
    const long long sum = static_cast<long long>(q.count()) + count;
    if (sum >= q.needQuantity) {
      q.quantity->val(q.needQuantity);
      claimableEvent.Raise();
    } else {
      q.quantity->val(static_cast<int>(sum));
    }
    return;
  }
}

// Scans the whole list, since after SortDataList the last entry need not be the highest. An empty
// list gives 0.
int AchievementData::HighestActiveLv() const {
  int m = 0;
  for (const AchievementDataObject& q : currentProgress) m = std::max(m, q.needLv);
  return m;
}

// The pointer leads into aDatas, so it stays valid while currentProgress grows.
const AchievementDataObject* AchievementData::NextAbove(int above) const {
  for (const AchievementDataObject& q : aDatas) {
    if (q.needLv > above && !q.claimed()) return &q;
  }
  return nullptr;
}

bool AchievementData::CompleteAchievement(const AchievementDataObject& dataObject) {
  // The last active entry of this quest; a quest that is not active cannot be claimed.
  int at = -1;
  for (size_t i = 0; i < currentProgress.size(); ++i) {
    if (currentProgress[i].num == dataObject.num) at = static_cast<int>(i);
  }
  if (at < 0) return false;
  AchievementDataObject record = currentProgress[static_cast<size_t>(at)];
  if (!record.claimable()) return false;
  record.complete->val(true);
  if (record.num >= 0 && record.num < static_cast<int>(aDatas.size())) aDatas[static_cast<size_t>(record.num)] = record;
  // Taken before the erase, so the claimed quest still counts: with 3, 5 and 6 active, claiming 6
  // looks above 6, not above 5.
  const int m = HighestActiveLv();
  currentProgress.erase(currentProgress.begin() + at);
  if (const AchievementDataObject* next = NextAbove(m)) currentProgress.push_back(*next);
  return true;
}

void AchievementData::SortDataList() {
  // Integer division makes this a done flag: 9 of 10 gives 0, 10 of 10 gives 1. Partial progress
  // therefore does not affect the order, and a zero need avoids dividing by zero.
  auto done = [](const AchievementDataObject& q) { return q.needQuantity == 0 ? 0 : q.count() / q.needQuantity; };
  std::stable_sort(currentProgress.begin(), currentProgress.end(), [&](const AchievementDataObject& a, const AchievementDataObject& b) {
    if (done(a) != done(b)) return done(a) > done(b);
    return a.needLv < b.needLv;
  });
}

void AchievementData::MaxDrillLvChanged(int m) {
  if (!made_) return;
  // Only ever adds: each pass raises the highest active level, so the loop ends at the limit or
  // when no quest is left above.
  while (static_cast<int>(currentProgress.size()) < Limit(m)) {
    const AchievementDataObject* next = NextAbove(HighestActiveLv());
    if (!next) return;
    currentProgress.push_back(*next);
  }
}

bool AchievementData::AnyClaimable() const {
  return std::any_of(currentProgress.begin(), currentProgress.end(), [](const AchievementDataObject& q) { return q.count() >= q.needQuantity; });
}

nlohmann::json AchievementData::StateJson() const {
  if (!made_) return nullptr;
  nlohmann::json active = nlohmann::json::array();
  for (const AchievementDataObject& q : currentProgress) {
    active.push_back({{"num", q.num},
                      {"needLv", q.needLv},
                      {"quantity", q.count()},
                      {"needQuantity", q.needQuantity},
                      {"reward", q.rewardQuantity},
                      {"claimable", q.claimable()}});
  }
  int claimed = 0;
  for (const AchievementDataObject& q : aDatas) claimed += q.claimed();
  return {{"active", active}, {"claimed", claimed}, {"quests", aDatas.size()}};
}
