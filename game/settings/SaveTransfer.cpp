/*
 * Judges a save code before it is taken over: Check decodes it and, if that succeeds, adds a short
 * summary and a list of the values that loading would change. The decoded data is only read, and
 * the repairs are lines of text, not changes. Repairs follows the rules used at load, so a change
 * to how drills, cells or ranges are repaired there has to be matched here.
 */
#include "settings/SaveTransfer.h"

#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "balance/StoredRanges.h"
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

// Takes whole numbers of any length with an optional minus: "-12" passes, while "-", "+5", "1.5"
// and the empty text fail.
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

// Without a current GameTimer the time is passed as 0.
SaveTransfer::Limits SaveTransfer::GameLimits() {
  return StoredRanges::Loaded(GameTimer::current ? GameTimer::TimeStamp() : 0, true);
}

// Level and highest drill read as at least 1, but are not held to an upper limit here. Gold stays
// text, so its length is not bound by an integer type; text that is not a whole number leaves the
// field's default.
SaveTransfer::Summary SaveTransfer::Summarise(const BinaryData& d) {
  Summary s;
  s.level = std::max(d.GetInt(Key(LvData::category, "lv")), 1);
  if (auto gold = d.GetString(Key(CurrencyData::category, "gold")); gold && IsDecimal(*gold)) s.gold = *gold;
  s.fairystone = d.GetInt(Key(CurrencyData::category, "gem"));
  s.highestDrill = std::max(d.GetInt(Key(DrillData::category, "maxlv")), 1);
  return s;
}

std::vector<std::string> SaveTransfer::Repairs(const BinaryData& d, const Limits& limits) {
  Findings f;
  const std::vector<StoredRanges::Range> table = StoredRanges::Table(limits);
  auto range = [&](const std::string& key) {
    for (const StoredRanges::Range& r : table) {
      if (r.key == key) return r;
    }
    return StoredRanges::Of(key, limits);
  };
  // Every key on its own; absent values take their defaults at load.
  for (const StoredRanges::Range& r : table) {
    // Per-record keys wait for the loop below, where their bounds depend on whether the record is
    // empty.
    if (r.perRecord) continue;
    switch (r.kind) {
      case StoredRanges::Kind::Int:
        // With zeroIsDefault a stored 0 passes even below the range: for a range of 1 to 10, 0 is
        // silent and -1 is reported.
        if (auto v = BinaryData::Find(d._intVal, r.key); v && !(r.zeroIsDefault && *v == 0)) f.Outside(r.key, *v, r.lo, r.hi);
        break;
      case StoredRanges::Kind::Long:
        if (auto v = BinaryData::Find(d._longVal, r.key); v && !(r.zeroIsDefault && *v == 0)) f.Outside(r.key, *v, r.lo, r.hi);
        break;
      case StoredRanges::Kind::DecimalText:
        if (auto text = d.GetString(r.key); text && !text->empty() && (!IsDecimal(*text) || (r.lo >= 0 && (*text)[0] == '-')))
          f.lines.push_back(r.key + " = " + *text);
        break;
      case StoredRanges::Kind::List:
        // The drills that wait for a free cell (the queue's reader holds them to the range).
        if (auto queue = d.GetString(r.key)) {
          std::vector<std::string> repairs;
          DrillData::ReadQueue(*queue, &repairs);
          for (const std::string& line : repairs) f.lines.push_back(r.key + ": " + line);
        }
        break;
      case StoredRanges::Kind::Bool: break;
    }
  }

  // The drill records and the board cells they stand on.
  const std::string maxKey = Key(DrillData::category, "maxlv");
  const StoredRanges::Range maxRange = range(maxKey);
  // Starts from the stored value, held to its range (a stored 0 counts as 1), and rises as the
  // loop meets higher drills.
  int highest = static_cast<int>(std::clamp<int64_t>(std::max(d.GetInt(maxKey), 1), maxRange.lo, maxRange.hi));
  const int made = d.GetInt(Key(DrillData::category, "datamade"));
  const StoredRanges::Range levelRange = range(Key(LvData::category, "lv"));
  // Clamped before the cells are counted, so an impossible level cannot unlock extra cells.
  const int playerLevel = static_cast<int>(std::clamp<int64_t>(std::max(d.GetInt(levelRange.key), 1), levelRange.lo, levelRange.hi));
  const bool extra = d.GetBool(Key(LvData::category, "extra"));
  const int cells = LvData::MergeCellCount(playerLevel, extra);
  // Cells claimed so far. The first record on a cell keeps it: with records 2 and 5 both on cell
  // 4, only 5 is reported.
  std::set<int> taken;
  std::vector<int> empty;
  for (int n = 0; n < FormulaData::MaxDrillCountCell; ++n) {
    const std::string number = std::to_string(n);
    const StoredRanges::Range indexRange = range(Key(DrillData::category, "index", number));
    // Records the save has not made yet start empty.
    int index = n < made ? d.GetInt(indexRange.key) : -1;
    // Only the lower bound is tested here; an index too high is caught by the cell count further
    // down. With a lower bound of -1, an index of -7 is reported and then treated as empty.
    if (index < indexRange.lo) {
      f.lines.push_back(fmt::format("{0} = {1}", indexRange.key, index));
      index = static_cast<int>(indexRange.lo);
    }
    if (index == -1) {
      for (const char* flag : {"nowWork", "goldBox"}) {
        if (n < made && d.GetBool(Key(DrillData::category, flag, number)))
          f.lines.push_back(Key(DrillData::category, flag, number) + " = true");
      }
      // Checked after the loop, because a later record can still raise highest.
      if (n < made) empty.push_back(n);
      continue;
    }
    // A drill on the board has a level.
    const StoredRanges::Range lvRange = range(Key(DrillData::category, "lv", number));
    const int64_t lo = std::max<int64_t>(lvRange.lo, 1);
    const int lv = d.GetInt(lvRange.key);
    f.Outside(lvRange.key, lv, lo, lvRange.hi);
    const int kept = static_cast<int>(std::clamp<int64_t>(lv, lo, lvRange.hi));
    // Each rise is reported with the value it replaces: from 5, drills of level 7, 6 and 9 give
    // two lines, one for 5 and one for 7.
    if (kept > highest) {
      f.lines.push_back(fmt::format("{0} = {1} (below drill record {2})", maxKey, highest, n));
      highest = kept;
    }
    // A drill in its gold box cannot work: it comes back to the board in it.
    if (d.GetBool(Key(DrillData::category, "goldBox", number)) &&
        d.GetBool(Key(DrillData::category, "nowWork", number)))
      f.lines.push_back(Key(DrillData::category, "nowWork", number) + " = true (in its gold box)");
    // A drill on a cell that is locked, missing or taken moves (the board's own repair).
    if (index >= cells || !taken.insert(index).second) f.lines.push_back(fmt::format("drill record {0} on cell {1}", n, index));
  }
  // An empty record's kept level: none above the highest, as the next drill in it starts there.
  for (int n : empty) {
    const StoredRanges::Range lvRange = range(Key(DrillData::category, "lv", std::to_string(n)));
    f.Outside(lvRange.key, d.GetInt(lvRange.key), lvRange.lo, std::min<int64_t>(lvRange.hi, highest));
  }
  return f.lines;
}

// On a fault only decoded is filled in; summary and repairs keep their defaults.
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
  // Reached only by a value outside the enumerators listed above.
  return "codeDamaged";
}
