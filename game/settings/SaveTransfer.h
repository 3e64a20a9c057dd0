#pragma once
// What a save code holds, before anything changes: whether it reads at all (SaveCode), the
// player's level, gold and highest drill for the confirmation, and the stored values the game
// would repair when it loads them (the ranges of StoredRanges, which the loads hold to).
// Used by the settings panel and by the save tool.
#include "balance/StoredRanges.h"
#include "persistence/BinaryData.h"
#include "persistence/SaveCode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SaveTransfer {
 public:
  // The limits that depend on the tables and the clock; 0 means not known, not checked.
  using Limits = StoredRanges::Limits;
  // The running game's tables and clock.
  static Limits GameLimits();

  struct Summary {
    int level = 1;
    std::string gold = "0";
    int fairystone = 0;
    int highestDrill = 1;
  };
  static Summary Summarise(const BinaryData& data);

  // Each value the game would repair, as "key = value".
  static std::vector<std::string> Repairs(const BinaryData& data, const Limits& limits);

  struct Checked {
    SaveCode::Decoded decoded;
    Summary summary;
    std::vector<std::string> repairs;
    bool ok() const { return decoded.ok(); }
  };
  static Checked Check(std::string_view code, std::string_view key, const Limits& limits);

  // The `defaults` string-table key of the message for a refused code.
  static std::string_view MessageKey(SaveCode::Fault fault);
};
