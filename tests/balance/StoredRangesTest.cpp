#include "balance/StoredRanges.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Limits = StoredRanges::Limits;

// Of keeps the table of the last limits it was asked about: asked with other limits, it must
// answer from a table of those, never from the kept one.
TEST(StoredRangesTest, OfFollowsTheLimitsOfEachCall) {
  constexpr int64_t kAny = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* key;
    Limits limits;
    int64_t hi;
  };
  const Case cases[] = {
      {"stagecurrent", {.stages = 5}, 5},
      {"stagecurrent", {.stages = 9}, 9},
      {"stagecurrent", {}, kAny},
      {"stagecurrent", {.stages = 5}, 5},
      {"lvDatalv", {.levels = 30, .stages = 5}, 30},
      {"adlastReward", {.now = 100}, 100},
      {"adlastReward", {.now = 200}, 200},
      {"achievementquant3", {.quests = {{3, 7}}}, 7},
      {"achievementquant3", {.quests = {{3, 9}}}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " hi " + std::to_string(c.hi));
    EXPECT_EQ(StoredRanges::Of(c.key, c.limits).hi, c.hi);
  }
}

TEST(StoredRangesTest, OfAnswersWhatTheTableSays) {
  for (const Limits& limits : {Limits{}, Limits{.levels = 40, .stages = 12, .now = 1'700'000'000, .quests = {{1, 5}, {2, 10}}}}) {
    for (const StoredRanges::Range& r : StoredRanges::Table(limits)) {
      const StoredRanges::Range got = StoredRanges::Of(r.key, limits);
      EXPECT_EQ(got.key, r.key);
      EXPECT_EQ(got.kind, r.kind) << r.key;
      EXPECT_EQ(got.lo, r.lo) << r.key;
      EXPECT_EQ(got.hi, r.hi) << r.key;
      EXPECT_EQ(got.zeroIsDefault, r.zeroIsDefault) << r.key;
      EXPECT_EQ(got.perRecord, r.perRecord) << r.key;
    }
  }
}

}  // namespace
