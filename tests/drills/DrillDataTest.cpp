// The stored queue of drills that wait for a free cell: runs of one level ("7x4,5"), read
// back with every value the game cannot reach repaired and named.
#include "balance/FormulaData.h"
#include "drills/DrillData.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Expands runs into the flat queue, one element per waiting drill and in run order: {{7, 4}, {5,
// 1}} becomes 7, 7, 7, 7, 5.
std::deque<int> Levels(std::initializer_list<std::pair<int, int>> runs) {
  std::deque<int> out;
  for (auto [lv, count] : runs) out.insert(out.end(), static_cast<size_t>(count), lv);
  return out;
}

TEST(DrillData, TheStoredQueueReadsBackAndWhatCannotBeIsRepaired) {
  const int limit = DrillData::kQueueLimit;
  const int top = FormulaData::DrillLvLimit;
  struct Case {
    std::string text;
    std::deque<int> levels;
    bool repaired;
  };
  // A run with an unusable level or count is dropped whole while its neighbours stay, but a level
  // out of range is clamped: "0x2" gives two drills of level 1. The limit counts drills across
  // runs, so limit - 1 sevens leave room for just one of the five 5s.
  const Case cases[] = {
      {"", {}, false},
      {"7", {7}, false},
      {"7x4,5", Levels({{7, 4}, {5, 1}}), false},
      {"5,7x2,5", Levels({{5, 1}, {7, 2}, {5, 1}}), false},
      {" 7x2 , 5 ", Levels({{7, 2}, {5, 1}}), false},
      {"7x0", {}, true},
      {"7x-3,5", {5}, true},
      {"abc,7", {7}, true},
      {"7x", {}, true},
      {"x4", {}, true},
      {"7,,5", Levels({{7, 1}, {5, 1}}), true},
      {"7x4x2", {}, true},
      {"0x2", Levels({{1, 2}}), true},
      {"-3", {1}, true},
      {std::to_string(top + 1), {top}, true},
      {"7x99999999999999999999", {}, true},
      {"7x" + std::to_string(limit), Levels({{7, limit}}), false},
      {"7x" + std::to_string(limit + 1), Levels({{7, limit}}), true},
      {"7x" + std::to_string(limit - 1) + ",5x5", Levels({{7, limit - 1}, {5, 1}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh for each case, so a repair reported for one text cannot count for the next.
    std::vector<std::string> repairs;
    EXPECT_EQ(DrillData::ReadQueue(c.text, &repairs), c.levels);
    EXPECT_EQ(!repairs.empty(), c.repaired);
  }
}

TEST(DrillData, TheQueueIsStoredAsRunsThatReadBackTheSame) {
  // The two runs of 7 must stay apart, because joining them would change the queue's order.
  const std::deque<int> levels = Levels({{7, 4}, {5, 1}, {7, 2}, {60, 16}});
  EXPECT_EQ(DrillData::QueueText(levels), "7x4,5,7x2,60x16");
  EXPECT_EQ(DrillData::ReadQueue(DrillData::QueueText(levels)), levels);
  EXPECT_EQ(DrillData::QueueText({}), "");
}

}  // namespace
