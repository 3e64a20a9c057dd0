#include "balance/StoredRanges.h"

#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "balance/TableRows.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_map>

namespace {

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();

int64_t OrAny(int64_t known) { return known > 0 ? known : kIntMax; }

// An end of a bonus at most `seconds` after now.
int64_t Ahead(int32_t now, int64_t seconds) { return now > 0 ? std::min(now + seconds, kIntMax) : kIntMax; }

}  // namespace

StoredRanges::Limits StoredRanges::Loaded(int32_t now, bool quests) {
  Limits l;
  if (quests) {
    for (const QuestStatic& q : TableRows::Quests()) l.quests.emplace_back(q.num, q.needQuantity);
  }
  if (LvStaticData::current) l.levels = static_cast<int>(LvStaticData::current->ExpLv.size());
  if (StageStaticData::current) l.stages = StageStaticData::current->LastStage();
  l.now = now;
  return l;
}

std::vector<StoredRanges::Range> StoredRanges::Table(const Limits& l) {
  using K = Kind;
  std::vector<Range> t = {
      {"gameDataplayTime", K::Int, 0, kIntMax},
      {"lvDatalv", K::Int, 1, OrAny(l.levels), true},
      {"lvDataexp", K::Int, 0, kIntMax},
      {"stagecurrent", K::Int, 1, OrAny(l.stages), true},
      {"stagedig", K::DecimalText, 0, 0},
      {"currencygold", K::DecimalText, 0, 0},
      {"currencygem", K::Int, 0, kIntMax},
      {"currencyfairyUsage", K::Int, kIntMin, 0},
      {"currencyfairyEarn", K::Int, 0, kIntMax},
      {"drillmaxlv", K::Int, 1, FormulaData::DrillLvLimit, true},
      // Waiting drills: each level within the drill levels.
      {"drillqueue", K::List, 1, FormulaData::DrillLvLimit},
  };
  for (int n = 0; n < FormulaData::MaxDrillCountCell; ++n) {
    const std::string number = std::to_string(n);
    // 0 in a record that never held a drill; an empty record keeps its last drill's level.
    t.push_back({"drilllv" + number, K::Int, 0, FormulaData::DrillLvLimit, false, true});
    // A cell, or -1 for no drill; which cells exist is the player level's (the board's rule).
    t.push_back({"drillindex" + number, K::Int, -1, kIntMax, false, true});
    t.push_back({"drillnowWork" + number, K::Bool, 0, 1, false, true});
    t.push_back({"drillgoldBox" + number, K::Bool, 0, 1, false, true});
  }
  for (int i = 0; i < FormulaData::MaxDrillLv; ++i) t.push_back({"d_s_datalv" + std::to_string(i), K::Int, 0, kIntMax});
  t.push_back({"d_s_datamultiShow", K::Int, 0, FormulaData::MultiDrillThreshold - 1});
  t.push_back({"d_s_datamultiGet", K::Int, 0, FormulaData::MultiDrillLimitCount});
  // A stamp in the future would hold its timer back for as long.
  for (const char* stamp : {"d_s_datamultyDrillGetTime", "d_s_datafreeTime", "d_s_datafreeGold"})
    t.push_back({stamp, K::Int, 1, OrAny(l.now), true});
  // 0 stays 0: a new game that never tried.
  t.push_back({"freeDrillgetTime", K::Int, 0, OrAny(l.now)});
  // The last advert reward: one later than now would hold every advert back past the wait.
  t.push_back({"adlastReward", K::Int, 0, OrAny(l.now)});
  // An end further away than grants can reach (a clock set back, an edited save) would give
  // more bonus than was paid for.
  // The most a run of grants can leave: the last accepted one at the limit, plus one grant.
  t.push_back({"doubleSpeedendTime", K::Int, 0, Ahead(l.now, FormulaData::DoubleSpeedMaxLeftForGrant + FormulaData::DoubleSpeedDuration)});
  t.push_back({"fiveTimesendTime", K::Int, 0, Ahead(l.now, FormulaData::FiveTimesSeconds)});
  t.push_back({"othersale", K::Int, 0, FormulaData::UpgradeMaxLv});
  t.push_back({"otherrestTime", K::Int, 0, FormulaData::UpgradeMaxLv});
  // A count from a save made with another quest table may lie outside what its quest needs.
  for (const auto& [num, need] : l.quests) t.push_back({"achievementquant" + std::to_string(num), K::Int, 0, std::max(need, 0)});
  return t;
}

StoredRanges::Range StoredRanges::Of(std::string_view key, const Limits& limits) {
  // Getters hold their value to its range on every read (the stage on every earning tick), so
  // the table is built once per set of limits and looked up by key.
  struct Cache {
    bool built = false;
    Limits limits;
    std::vector<Range> table;
    std::unordered_map<std::string_view, size_t> index;
  };
  thread_local Cache cache;
  const bool same = cache.built && cache.limits == limits;
  if (!same) {
    cache.index.clear();
    cache.table = Table(limits);
    cache.limits = limits;
    cache.built = true;
    for (size_t i = 0; i < cache.table.size(); ++i) cache.index.emplace(cache.table[i].key, i);
  }
  if (auto it = cache.index.find(key); it != cache.index.end()) return cache.table[it->second];
  assert(false && "a stored key without a range");
  return Range{std::string(key), Kind::Int, kIntMin, kIntMax};
}
