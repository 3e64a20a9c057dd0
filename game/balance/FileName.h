#pragma once
// The balance table files. A member's name is part of its resource name ("JSON_drillData"),
// its value is its position in the document caches of JSONParser and StaticData.
#include <array>
#include <string>
#include <string_view>

enum class FileName {
  soundResource = 0,
  drillData = 1,
  stageData = 2,
  lvData = 3,
  quest = 4,
  reduceDrillPrice = 5,
  increaseRestTimeEarn = 6,
};

inline constexpr int kFileNameCount = 7;

inline constexpr std::array<std::string_view, kFileNameCount> kFileNames = {
    "soundResource", "drillData", "stageData", "lvData", "quest", "reduceDrillPrice", "increaseRestTimeEarn",
};

constexpr std::string_view ToString(FileName name) { return kFileNames[static_cast<int>(name)]; }

// A second family of files ("BAL_<name>") and the daily table. No file of these exists yet,
// so the enumerations have no members; their text form is the decimal value.
enum class BalanceFile {};
enum class ChanceFile {};
enum class dailyData {};

inline std::string ToString(BalanceFile file) { return std::to_string(static_cast<int>(file)); }
