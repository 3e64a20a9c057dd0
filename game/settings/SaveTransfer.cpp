#include "settings/SaveTransfer.h"

#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "drills/CurrencyData.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"
#include "shop/DrillStoreData.h"
#include "startup/GameTimer.h"
#include "values/GameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace {

std::string Key(std::string_view category, std::string_view item, std::string_view number = {}) {
  return std::string(category) + std::string(item) + std::string(number);
}

template <class T>
std::optional<T> Find(const BinaryData::Dictionary<T>& dict, const std::string& key) {
  auto it = dict.find(key);
  if (it == dict.end()) return std::nullopt;
  return it->second;
}

int32_t Int(const BinaryData& d, const std::string& key) { return Find(d._intVal, key).value_or(0); }

bool IsDecimal(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Findings {
  std::vector<std::string> lines;
  void Outside(const std::string& key, int64_t value, int64_t lo, int64_t hi) {
    if (value < lo || value > hi) lines.push_back(fmt::format("{0} = {1}", key, value));
  }
};

}  // namespace

SaveTransfer::Limits SaveTransfer::GameLimits() {
  Limits l;
  if (LvStaticData::current) l.levels = static_cast<int>(LvStaticData::current->ExpLv.size());
  if (StageStaticData::current) l.stages = StageStaticData::current->LastStage();
  if (GameTimer::current) l.now = GameTimer::TimeStamp();
  return l;
}

SaveTransfer::Summary SaveTransfer::Summarise(const BinaryData& d) {
  Summary s;
  s.level = std::max(Int(d, Key(LvData::category, "lv")), 1);
  if (auto gold = Find(d._stringVal, Key(CurrencyData::category, "gold")); gold && IsDecimal(*gold)) s.gold = *gold;
  s.fairystone = Int(d, Key(CurrencyData::category, "gem"));
  s.highestDrill = std::max(Int(d, Key(DrillData::category, "maxlv")), 1);
  return s;
}

std::vector<std::string> SaveTransfer::Repairs(const BinaryData& d, const Limits& limits) {
  constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
  Findings f;
  // Absent (0) values take their defaults at load; only a stored value out of range is repaired.
  auto held = [&](const std::string& key, int64_t lo, int64_t hi) {
    if (auto v = Find(d._intVal, key); v && *v != 0) f.Outside(key, *v, lo, hi);
  };
  f.Outside(Key(GameData::category, "playTime"), Int(d, Key(GameData::category, "playTime")), 0, kIntMax);

  const std::string level = Key(LvData::category, "lv");
  held(level, 1, limits.levels > 0 ? limits.levels : kIntMax);
  f.Outside(Key(LvData::category, "exp"), Int(d, Key(LvData::category, "exp")), 0, kIntMax);
  held(Key(StageData::category, "current"), 1, limits.stages > 0 ? limits.stages : kIntMax);
  for (const char* item : {"dig"}) {
    auto text = Find(d._stringVal, Key(StageData::category, item));
    if (text && !text->empty() && (!IsDecimal(*text) || (*text)[0] == '-')) f.lines.push_back(Key(StageData::category, item) + " = " + *text);
  }

  auto gold = Find(d._stringVal, Key(CurrencyData::category, "gold"));
  if (gold && !gold->empty() && (!IsDecimal(*gold) || (*gold)[0] == '-')) f.lines.push_back(Key(CurrencyData::category, "gold") + " = " + *gold);
  f.Outside(Key(CurrencyData::category, "gem"), Int(d, Key(CurrencyData::category, "gem")), 0, kIntMax);
  f.Outside(Key(CurrencyData::category, "fairyUsage"), Int(d, Key(CurrencyData::category, "fairyUsage")), kIntMin, 0);
  f.Outside(Key(CurrencyData::category, "fairyEarn"), Int(d, Key(CurrencyData::category, "fairyEarn")), 0, kIntMax);

  // The drill records and the board cells they stand on.
  const std::string maxKey = Key(DrillData::category, "maxlv");
  held(maxKey, 1, FormulaData::DrillLvLimit);
  int highest = std::clamp(std::max(Int(d, maxKey), 1), 1, FormulaData::DrillLvLimit);
  const int made = Int(d, Key(DrillData::category, "datamade"));
  const int playerLevel = std::clamp(std::max(Int(d, level), 1), 1, limits.levels > 0 ? limits.levels : std::numeric_limits<int32_t>::max());
  const bool extra = Find(d._boolVal, Key(LvData::category, "extra")).value_or(false);
  const int cells = std::min(playerLevel + 3, FormulaData::MaxDrillCellWithoutNoPurchase) + (extra ? 2 : 0);
  std::set<int> taken;
  for (int n = 0; n < FormulaData::MaxDrillCountCell; ++n) {
    const std::string number = std::to_string(n);
    const std::string indexKey = Key(DrillData::category, "index", number);
    // Records the save has not made yet start empty.
    int index = n < made ? Int(d, indexKey) : -1;
    if (index < -1) {
      f.lines.push_back(fmt::format("{0} = {1}", indexKey, index));
      index = -1;
    }
    if (index == -1) {
      for (const char* flag : {"nowWork", "goldBox"}) {
        if (n < made && Find(d._boolVal, Key(DrillData::category, flag, number)).value_or(false))
          f.lines.push_back(Key(DrillData::category, flag, number) + " = true");
      }
      continue;
    }
    const std::string lvKey = Key(DrillData::category, "lv", number);
    const int lv = Int(d, lvKey);
    f.Outside(lvKey, lv, 1, FormulaData::DrillLvLimit);
    if (std::clamp(lv, 1, FormulaData::DrillLvLimit) > highest) {
      f.lines.push_back(fmt::format("{0} = {1} (below drill record {2})", maxKey, highest, n));
      highest = std::clamp(lv, 1, FormulaData::DrillLvLimit);
    }
    // A drill in its gold box cannot work: it comes back to the board in it.
    if (Find(d._boolVal, Key(DrillData::category, "goldBox", number)).value_or(false) &&
        Find(d._boolVal, Key(DrillData::category, "nowWork", number)).value_or(false))
      f.lines.push_back(Key(DrillData::category, "nowWork", number) + " = true (in its gold box)");
    // A drill on a cell that is locked, missing or taken moves (the board's own repair).
    if (index >= cells || !taken.insert(index).second) f.lines.push_back(fmt::format("drill record {0} on cell {1}", n, index));
  }

  // The drills that wait for a free cell.
  const std::string queueKey = Key(DrillData::category, "queue");
  if (auto queue = Find(d._stringVal, queueKey)) {
    std::vector<std::string> repairs;
    DrillData::ReadQueue(*queue, &repairs);
    for (const std::string& r : repairs) f.lines.push_back(queueKey + ": " + r);
  }

  // The shop's counts and timers.
  for (int i = 0; i < FormulaData::MaxDrillLv; ++i) {
    const std::string key = Key(DrillStoreData::category, "lv", std::to_string(i));
    f.Outside(key, Int(d, key), 0, kIntMax);
  }
  f.Outside(Key(DrillStoreData::category, "multiShow"), Int(d, Key(DrillStoreData::category, "multiShow")), 0,
            DrillStoreData::kMultiDrillThreshold - 1);
  f.Outside(Key(DrillStoreData::category, "multiGet"), Int(d, Key(DrillStoreData::category, "multiGet")), 0, FormulaData::MultiDrillLimitCount);
  for (const char* stamp : {"multyDrillGetTime", "freeTime", "freeGold"}) {
    held(Key(DrillStoreData::category, stamp), 1, limits.now > 0 ? limits.now : kIntMax);
  }
  return f.lines;
}

SaveTransfer::Checked SaveTransfer::Check(std::string_view code, std::string_view key, const Limits& limits) {
  Checked c;
  c.decoded = SaveCode::Decode(code, key);
  if (!c.ok()) return c;
  c.summary = Summarise(c.decoded.data);
  c.repairs = Repairs(c.decoded.data, limits);
  return c;
}

std::string_view SaveTransfer::MessageKey(SaveCode::Fault fault) {
  switch (fault) {
    case SaveCode::Fault::None: return {};
    case SaveCode::Fault::Empty: return "codeEmpty";
    case SaveCode::Fault::NotACode: return "codeNotACode";
    case SaveCode::Fault::Truncated: return "codeTruncated";
    case SaveCode::Fault::Damaged: return "codeDamaged";
    case SaveCode::Fault::NewerVersion: return "codeNewer";
    case SaveCode::Fault::OtherKey: return "codeOtherKey";
  }
  return "codeDamaged";
}
