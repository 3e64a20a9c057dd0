// The local game clock: the device clock read at creation and on every resume, one tick a
// second of real time in between.
#include "startup/GameTimer.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::TestApp;

TEST(GameTimer, ReadsTheDeviceClockTicksEveryRealSecondAndRereadsOnResume) {
  TestApp t;
  t.device.SetOffsets(3600, 0);  // a zone one hour east of UTC, not so in 1970
  std::vector<int32_t> seen;
  auto watch = GameTimer::timeEvent.Subscribe([&](int32_t v) { seen.push_back(v); });
  auto* timer = t.root->Add<GameTimer>();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(GameTimer::TimeStamp(), 1'700'000'000 + 3600);
  engine::Time::setTimeScale(0);  // the clock runs on real time
  t.Run(3.0);
  engine::Time::setTimeScale(1);
  EXPECT_EQ(GameTimer::TimeStamp(), 1'700'000'000 + 3600 + 3);
  t.app.Pause();
  t.clock.Advance(600);  // ten minutes in the background: no frames
  t.device.Shift(-30);   // and the device clock was set back a little
  t.app.Resume();
  const int32_t fresh = 1'700'000'000 + 3600 + 603 - 30;
  EXPECT_EQ(GameTimer::TimeStamp(), fresh);
  t.Step(1.0 / 60);
  EXPECT_EQ(GameTimer::TimeStamp(), fresh) << "the time away is not counted a second time by a waiting tick";
  t.Run(1.0);
  EXPECT_EQ(GameTimer::TimeStamp(), fresh + 1);
  (void)timer;
}

}  // namespace
