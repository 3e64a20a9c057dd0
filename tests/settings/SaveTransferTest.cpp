// What the import tells of a code before anything changes: the summary for the confirmation,
// and each stored value the game would repair at load (the ranges the data components hold).
#include "settings/SaveTransfer.h"

#include "drills/LvData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A sound save: level 5, two drills on the board, one of them at work.
BinaryData Sound() {
  BinaryData d;
  d._intVal["lvDatalv"] = 5;
  d._intVal["lvDataexp"] = 120;
  d._intVal["stagecurrent"] = 2;
  d._stringVal["currencygold"] = "123456";
  d._intVal["currencygem"] = 9;
  // Equal to the highest record, drilllv0. A record above it is a repair, as when a case below
  // raises drilllv1 to 9.
  d._intVal["drillmaxlv"] = 7;
  d._intVal["drilldatamade"] = 15;
  // All 15 indexes start at -1, which needs no repair; records 0 and 1 are then put on cells 0 and
  // 1.
  for (int n = 0; n < 15; ++n) d._intVal["drillindex" + std::to_string(n)] = -1;
  d._intVal["drilllv0"] = 7;
  d._intVal["drillindex0"] = 0;
  d._intVal["drilllv1"] = 3;
  d._intVal["drillindex1"] = 1;
  // Allowed because record 1 is on a cell; the same flag on record 3, whose index is still -1, is
  // one of the repairs tested below.
  d._boolVal["drillnowWork1"] = true;
  d._intVal["d_s_datalv0"] = 4;
  d._intVal["d_s_datafreeGold"] = 1'700'000'000;
  return d;
}

// The highest level, the highest stage and the latest time allowed. The cases go one step past
// each: 41, 31 and 1800000001.
const SaveTransfer::Limits kLimits{40, 30, 1'800'000'000};

TEST(SaveTransfer, TheSummaryIsWhatTheConfirmationShows) {
  auto s = SaveTransfer::Summarise(Sound());
  EXPECT_EQ(s.level, 5);
  EXPECT_EQ(s.gold, "123456");
  EXPECT_EQ(s.fairystone, 9);
  EXPECT_EQ(s.highestDrill, 7);
  auto empty = SaveTransfer::Summarise(BinaryData{});
  EXPECT_EQ(empty.level, 1) << "a new game's defaults";
  EXPECT_EQ(empty.highestDrill, 1);
  EXPECT_TRUE(SaveTransfer::Repairs(Sound(), kLimits).empty());
  EXPECT_TRUE(SaveTransfer::Repairs(BinaryData{}, kLimits).empty()) << "absent values take their defaults";
}

TEST(SaveTransfer, EveryValueTheGameWouldRepairIsNamed) {
  const std::pair<const char*, std::function<void(BinaryData&)>> cases[] = {
      {"lvDatalv = 41", [](BinaryData& d) { d._intVal["lvDatalv"] = 41; }},
      {"lvDataexp = -1", [](BinaryData& d) { d._intVal["lvDataexp"] = -1; }},
      {"stagecurrent = -3", [](BinaryData& d) { d._intVal["stagecurrent"] = -3; }},
      {"stagecurrent = 31", [](BinaryData& d) { d._intVal["stagecurrent"] = 31; }},
      {"currencygold = -500", [](BinaryData& d) { d._stringVal["currencygold"] = "-500"; }},
      {"currencygold = 12 gold", [](BinaryData& d) { d._stringVal["currencygold"] = "12 gold"; }},
      {"currencygem = -100", [](BinaryData& d) { d._intVal["currencygem"] = -100; }},
      {"drillmaxlv = 100", [](BinaryData& d) { d._intVal["drillmaxlv"] = 100; }},
      {"drilllv0 = 100", [](BinaryData& d) {
         d._intVal["drilllv0"] = 100;
         d._intVal["drillmaxlv"] = 99;
       }},
      {"drillmaxlv = 7 (below drill record 1)", [](BinaryData& d) { d._intVal["drilllv1"] = 9; }},
      {"drillindex2 = -5", [](BinaryData& d) { d._intVal["drillindex2"] = -5; }},
      {"drill record 1 on cell 0", [](BinaryData& d) { d._intVal["drillindex1"] = 0; }},
      {"drill record 1 on cell 12", [](BinaryData& d) { d._intVal["drillindex1"] = 12; }},
      {"drillnowWork3 = true", [](BinaryData& d) { d._boolVal["drillnowWork3"] = true; }},
      {"drillgoldBox3 = true", [](BinaryData& d) { d._boolVal["drillgoldBox3"] = true; }},
      {"drillnowWork1 = true (in its gold box)", [](BinaryData& d) { d._boolVal["drillgoldBox1"] = true; }},
      {"drillqueue: level 500 held to 99", [](BinaryData& d) { d._stringVal["drillqueue"] = "7x2,500"; }},
      {"drillqueue: \"7x\" does not read; dropped", [](BinaryData& d) { d._stringVal["drillqueue"] = "5,7x"; }},
      {"d_s_datalv0 = -7", [](BinaryData& d) { d._intVal["d_s_datalv0"] = -7; }},
      {"d_s_datamultiGet = 4", [](BinaryData& d) { d._intVal["d_s_datamultiGet"] = 4; }},
      {"d_s_datafreeGold = 1800000001", [](BinaryData& d) { d._intVal["d_s_datafreeGold"] = 1'800'000'001; }},
      {"gameDataplayTime = -2", [](BinaryData& d) { d._intVal["gameDataplayTime"] = -2; }},
      // Empty records keep their last drill's level, never one above the highest.
      {"drilllv5 = 8", [](BinaryData& d) { d._intVal["drilllv5"] = 8; }},
      {"drilllv6 = 2147483647", [](BinaryData& d) { d._intVal["drilllv6"] = 2147483647; }},
      {"drilllv7 = -1", [](BinaryData& d) { d._intVal["drilllv7"] = -1; }},
      {"othersale = 11", [](BinaryData& d) { d._intVal["othersale"] = 11; }},
      {"doubleSpeedendTime = 1900000000", [](BinaryData& d) { d._intVal["doubleSpeedendTime"] = 1'900'000'000; }},
      {"fiveTimesendTime = 1800000061", [](BinaryData& d) { d._intVal["fiveTimesendTime"] = 1'800'000'061; }},
      {"freeDrillgetTime = 1800000001", [](BinaryData& d) { d._intVal["freeDrillgetTime"] = 1'800'000'001; }},
  };
  for (const auto& [expected, edit] : cases) {
    BinaryData d = Sound();
    edit(d);
    auto repairs = SaveTransfer::Repairs(d, kLimits);
    ASSERT_EQ(repairs.size(), 1u) << expected;
    EXPECT_EQ(repairs[0], expected);
  }
  // The highest raised by a drill on the board lets an empty record keep a level up to it.
  BinaryData raised = Sound();
  raised._intVal["drilllv1"] = 9;
  raised._intVal["drilllv5"] = 9;
  EXPECT_EQ(SaveTransfer::Repairs(raised, kLimits), std::vector<std::string>{"drillmaxlv = 7 (below drill record 1)"});
  // Limits that are not known are not checked: the save tool without the tables.
  BinaryData far = Sound();
  far._intVal["lvDatalv"] = 1000;
  EXPECT_TRUE(SaveTransfer::Repairs(far, {}).empty());
}

// The preview counts the board's open cells as the board does: a drill on the last open cell
// of the level (with or without the two bought cells) stays, one on the next cell moves.
TEST(SaveTransfer, TheOpenCellsAreTheLevelsOwnCount) {
  auto movesFrom = [](int level, bool extra, int cell) {
    BinaryData d = Sound();
    d._intVal["lvDatalv"] = level;
    d._boolVal["lvDataextra"] = extra;
    d._intVal["drillindex1"] = cell;
    const std::string moved = "drill record 1 on cell " + std::to_string(cell);
    for (const std::string& line : SaveTransfer::Repairs(d, kLimits)) {
      if (line == moved) return true;
    }
    return false;
  };
  for (int level = 1; level <= kLimits.levels; ++level) {
    for (bool extra : {false, true}) {
      const int cells = LvData::MergeCellCount(level, extra);
      EXPECT_FALSE(movesFrom(level, extra, cells - 1)) << "level " << level << (extra ? " with" : " without") << " the bought cells";
      EXPECT_TRUE(movesFrom(level, extra, cells)) << "level " << level << (extra ? " with" : " without") << " the bought cells";
    }
  }
}

}  // namespace
