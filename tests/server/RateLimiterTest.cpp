/*
 * Checks a per-address rate limiter with made-up time points passed to each call, so the expected
 * waits are exact and no test has to sleep. Each address spends its own places, which come back
 * with time up to a minute's worth.
 */
#include "server/RateLimiter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

TEST(RateLimiter, AnAddressSendsAMinutesWorthAtOnceThenAtTheRate) {
  RateLimiter limiter(3);  // a report every 20 s
  const Clock::time_point t0{};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", t0), 0) << i;
  EXPECT_EQ(limiter.Take("a", t0), 20) << "wait for a whole place";
  // Refused calls cost nothing: 15 of the 20 s have passed since the places ran out, so 5 remain.
  EXPECT_EQ(limiter.Take("a", t0 + 15s), 5);
  EXPECT_EQ(limiter.Take("b", t0), 0) << "another address has its own";
  EXPECT_EQ(limiter.Take("a", t0 + 20s), 0);
  EXPECT_EQ(limiter.Take("a", t0 + 20s), 20);
  // A long pause refills up to a minute's worth, no more.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", t0 + 1h), 0) << i;
  EXPECT_GT(limiter.Take("a", t0 + 1h), 0);
}

TEST(RateLimiter, ForgetsFullBucketsBeyondItsAddressesAndNeverRefusesANewAddressForRoom) {
  RateLimiter limiter(2, 2);
  const Clock::time_point t0{};
  EXPECT_EQ(limiter.Take("a", t0), 0);
  EXPECT_EQ(limiter.Take("b", t0), 0);
  EXPECT_EQ(limiter.Take("c", t0), 0) << "no room, nothing to forget: let it through";
  EXPECT_EQ(limiter.addresses(), 2u);
  EXPECT_EQ(limiter.Take("c", t0 + 2min), 0);  // a and b are full again: forgotten
  EXPECT_EQ(limiter.addresses(), 1u);
  // c is tracked since the call above, so this second place is its last.
  EXPECT_EQ(limiter.Take("c", t0 + 2min), 0);
  EXPECT_GT(limiter.Take("c", t0 + 2min), 0);
}

}  // namespace
