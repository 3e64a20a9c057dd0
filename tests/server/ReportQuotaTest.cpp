#include "server/ReportQuota.h"

#include <gtest/gtest.h>

namespace {

// The day's count as the other servers of a fleet leave it.
class CountingStore final : public ReportStore {
 public:
  Outcome Store(const Report&) override { return Outcome::stored; }
  std::optional<Report> Find(const std::string&) override { return std::nullopt; }
  int64_t Count() override { return inStore; }
  int64_t CountReceivedSince(int64_t since) override {
    ++counts;
    lastSince = since;
    return inStore;
  }
  bool Healthy() override { return true; }
  std::string Describe() const override { return "counting"; }
  int64_t inStore = 0;
  int counts = 0;
  int64_t lastSince = 0;
};

constexpr int64_t kMidnight = 1700006400;  // a multiple of 86400

TEST(ReportQuota, RefusesTheNewestOnceTheDayIsFullAndOpensAgainTheNextDay) {
  CountingStore store;
  ReportQuota quota(store, 3);
  const int64_t noon = kMidnight + 43200;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(quota.Take(noon)) << i;
    quota.Stored(noon);
  }
  EXPECT_FALSE(quota.Take(noon));
  EXPECT_EQ(store.lastSince, kMidnight) << "the day is counted from its midnight";
  EXPECT_EQ(ReportQuota::SecondsToNextDay(noon), 43200);
  EXPECT_EQ(ReportQuota::SecondsToNextDay(kMidnight), 86400);
  store.inStore = 0;  // nothing received since the new day's midnight
  EXPECT_TRUE(quota.Take(kMidnight + 86400)) << "a new day";
  EXPECT_EQ(store.lastSince, kMidnight + 86400);
}

TEST(ReportQuota, APlaceGivenBackOrStillBeingStoredCountsRight) {
  CountingStore store;
  ReportQuota quota(store, 2);
  ASSERT_TRUE(quota.Take(kMidnight));
  ASSERT_TRUE(quota.Take(kMidnight));  // both being stored at once
  EXPECT_FALSE(quota.Take(kMidnight)) << "places being stored count";
  quota.GiveBack(kMidnight);  // that one was already there
  EXPECT_TRUE(quota.Take(kMidnight));
}

TEST(ReportQuota, CountsTheStoreAgainSoThatTheOtherServersReportsCount) {
  CountingStore store;
  ReportQuota quota(store, 10, 10);
  ASSERT_TRUE(quota.Take(kMidnight));
  quota.Stored(kMidnight);
  store.inStore = 10;  // the rest of the fleet filled the day
  EXPECT_TRUE(quota.Take(kMidnight + 5)) << "not counted again yet";
  quota.Stored(kMidnight + 5);
  EXPECT_FALSE(quota.Take(kMidnight + 10));
  EXPECT_EQ(store.counts, 2);
}

}  // namespace
