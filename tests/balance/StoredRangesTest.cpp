// A key's range follows the limits it is asked with, however often and in whatever order the
// limits change (the loaded tables, the clock, another quest table).
#include "balance/StoredRanges.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredRanges, AKeysRangeFollowsTheLimitsOfEachCall) {
  using L = StoredRanges::Limits;
  struct Case {
    const char* key;
    L limits;
    int64_t lo, hi;
  } cases[] = {
      {"stagecurrent", L{0, 5}, 1, 5},
      {"stagecurrent", L{0, 9}, 1, 9},
      {"stagecurrent", L{0, 5}, 1, 5},
      {"lvDatalv", L{30, 5}, 1, 30},
      {"lvDatalv", L{40, 5}, 1, 40},
      {"d_s_datafreeTime", L{0, 0, 100}, 1, 100},
      {"d_s_datafreeTime", L{0, 0, 200}, 1, 200},
      {"achievementquant3", L{0, 0, 0, {{3, 10}}}, 0, 10},
      {"achievementquant3", L{0, 0, 0, {{3, 20}}}, 0, 20},
      {"achievementquant4", L{0, 0, 0, {{3, 20}, {4, 7}}}, 0, 7},
      {"currencygem", L{}, 0, 2147483647},
  };
  for (const Case& c : cases) {
    const StoredRanges::Range r = StoredRanges::Of(c.key, c.limits);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.lo, c.lo) << c.key;
    EXPECT_EQ(r.hi, c.hi) << c.key << " with stages " << c.limits.stages << ", levels " << c.limits.levels << ", now " << c.limits.now;
  }
}

// The kept table answers every key exactly as a freshly built one does.
TEST(StoredRanges, OfAnswersWhatTheTableSays) {
  using L = StoredRanges::Limits;
  for (const L& limits : {L{}, L{.levels = 40, .stages = 12, .now = 1'700'000'000, .quests = {{1, 5}, {2, 10}}}}) {
    for (const StoredRanges::Range& r : StoredRanges::Table(limits)) {
      const StoredRanges::Range got = StoredRanges::Of(r.key, limits);
      EXPECT_EQ(got.kind, r.kind) << r.key;
      EXPECT_EQ(got.lo, r.lo) << r.key;
      EXPECT_EQ(got.hi, r.hi) << r.key;
      EXPECT_EQ(got.zeroIsDefault, r.zeroIsDefault) << r.key;
      EXPECT_EQ(got.perRecord, r.perRecord) << r.key;
    }
  }
}

}  // namespace
