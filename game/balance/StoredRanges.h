#pragma once
// The one list of stored keys the game holds to a range, and each key's range. The data
// components repair a loaded value to it (stored_range::Hold) and the import check names a
// value outside it (SaveTransfer::Repairs), so the two read the same numbers. Rules between
// keys (a drill on the board has a level, no level above the highest, one drill a cell, the
// cells of the player level) stay with their owners and read their ranges from here.
#include "values/StoredRange.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StoredRanges {
 public:
  // The limits that depend on the tables and the clock; 0 means not known, not checked.
  struct Limits {
    int levels = 0;   // rows of the level table
    int stages = 0;   // rows of the stage table
    int32_t now = 0;  // the game clock (a stamp after it is repaired)
    std::vector<std::pair<int, int>> quests = {};  // each quest's num and needed count
    bool operator==(const Limits&) const = default;
  };
  // The loaded tables' limits, with the clock given (and the quests, when asked for).
  static Limits Loaded(int32_t now, bool quests = false);

  enum class Kind { Int, Long, DecimalText, Bool, List };
  struct Range {
    std::string key;
    Kind kind = Kind::Int;
    int64_t lo = 0;
    int64_t hi = 0;
    bool zeroIsDefault = false;  // an absent (0) value takes the load's default instead
    bool perRecord = false;      // a drill record's key: checked by the records' own rule
  };

  static std::vector<Range> Table(const Limits& limits);
  // The range of one key of the table (a key that is not listed is a programming fault). The
  // table of the last limits asked for is kept: a drill's tick asks for one key twice.
  static Range Of(std::string_view key, const Limits& limits);

  // Holds a holder to its key's range, with the warning of stored_range.
  template <class Holder>
  static bool Hold(Holder& holder, const Limits& limits) {
    const Range r = Of(holder.key(), limits);
    using T = decltype(holder.val());
    return stored_range::Hold(holder, static_cast<T>(r.lo), static_cast<T>(r.hi));
  }
};
