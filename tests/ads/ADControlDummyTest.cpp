// The advert gate: online it grants at once, offline nothing. Without an advert provider it
// grants at most one reward per interval of the game clock, also across a restart.
#include "ads/ADControlDummy.h"
#include "bonus/UFORewardControl.h"
#include "engine/platform/Platform.h"
#include "support/GameSteps.h"
#include "support/TestApp.h"
#include "text/TextUnit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;
using testing_support::GameSteps;

TEST(ADControlDummy, GrantsAtOnceOnlineAndNothingOffline) {
  testing_support::TestApp t;
  auto* gate = t.root->Add<ADControlDummy>();
  int granted = 0;
  engine::Platform::Get().ForceNetwork(false);
  // Offline the call returns false and leaves the action unrun, which the unchanged counter shows.
  EXPECT_FALSE(gate->ADShow([&] { ++granted; }));
  EXPECT_EQ(granted, 0);
  EXPECT_FALSE(gate->networkReachable());
  engine::Platform::Get().ForceNetwork(true);
  EXPECT_TRUE(gate->ADShow([&] { ++granted; }));
  EXPECT_EQ(granted, 1) << "on the caller's stack, before ADShow returns";
  EXPECT_TRUE(gate->ADShow(nullptr)) << "an empty action with a network";
  // Platform is one object for the whole process, so the forced state is withdrawn before other
  // tests run. The checks above are EXPECTs, so a failed one does not skip this line.
  engine::Platform::Get().ForceNetwork(std::nullopt);
}

int SpeedLeft(GameSteps& g) { return g.State()["doubleSpeed"]["leftTime"]; }
// Counts refusal sounds in the recent audio list. Callers compare the count before and after a
// tap.
int Denials(GameSteps& g) {
  int n = 0;
  const json s = g.State();
  for (const auto& p : s["audio"]["recent"]) n += p["effect"] == "deny";
  return n;
}
// A failed ASSERT in here leaves only this helper; the calling test goes on.
void OpenSpeedPanel(GameSteps& g) {
  g.Do("tap bottombar/speed");
  g.Do("advance 0.3");
  ASSERT_TRUE(g.State()["doubleSpeed"]["open"]);
}

// Each advert grant of double speed adds 150 s: a refused one adds nothing.
TEST(ADControlDummy, WithoutAProviderOneRewardPerIntervalAlsoAcrossARestart) {
  GameSteps g("ad-cap");
  OpenSpeedPanel(g);
  // Starting right after a tick lines the advances below up with whole seconds of the game clock.
  g.JustAfterClockTick();
  g.Do("tap doubleSpeedPanel/box/ad");
  ASSERT_EQ(SpeedLeft(g), 150) << "the first advert reward is granted";
  const int denied = Denials(g);
  g.Do("tap doubleSpeedPanel/box/ad");
  EXPECT_EQ(SpeedLeft(g), 150) << "a second reward within the interval is refused";
  EXPECT_EQ(g.State()["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "adCooling", {std::string("3:00")}));
  EXPECT_EQ(Denials(g), denied + 1) << "the refusal sounds";

  // The interval is 180 s, the toast's "3:00". At 179 s the first 150 s of double speed have run
  // out, so a refused tap shows as 0.
  g.Do("advance 179");
  g.Do("tap doubleSpeedPanel/box/ad");
  EXPECT_EQ(SpeedLeft(g), 0) << "one second before the interval ends";
  g.Do("advance 1");
  g.Do("tap doubleSpeedPanel/box/ad");
  EXPECT_EQ(SpeedLeft(g), 150) << "granted once the interval has passed";

  // Closed for a minute: the wait goes on from where the game left it.
  g.Do("quit");
  g.Do("advance 60");
  g.Do("restart");
  g.UntilStarted();
  OpenSpeedPanel(g);
  // 60 of the 180 seconds passed while closed, so at most 120 remain. The lower bound of 100
  // leaves room for the seconds that starting up takes.
  const int left = g.State()["ad"]["cooldown"];
  EXPECT_GT(left, 100) << "a restart does not end the wait";
  EXPECT_LE(left, 120);
  // Measured rather than assumed, so the checks hold whatever the pause left of the first grant.
  const int speed = SpeedLeft(g);
  g.Do("tap doubleSpeedPanel/box/ad");
  EXPECT_EQ(SpeedLeft(g), speed) << "refused after the restart";
  g.Do("advance " + std::to_string(left));
  g.Do("tap doubleSpeedPanel/box/ad");
  EXPECT_GT(SpeedLeft(g), speed) << "granted when the wait is over";
}

TEST(ADControlDummy, OneWaitForEveryOffer) {
  GameSteps g("ad-shared");
  // Fixes the draw among the reward types at 0, so chance cannot pick another reward.
  g.AnswerDraws(0, UFORewardControl::kRewardTypes, {0});  // five-fold earnings
  g.OpenUfoReward();
  g.Do("tap ufoPanel/box/ad");
  ASSERT_GT(g.State()["ad"]["cooldown"], 0) << "the UFO's reward was an advert reward";
  g.Do("advance 1");
  // The UFO panel must be gone before the speed button is tapped.
  ASSERT_TRUE(g.State()["panels"]["open"].empty()) << g.State()["panels"];
  OpenSpeedPanel(g);
  g.Do("tap doubleSpeedPanel/box/ad");
  EXPECT_EQ(SpeedLeft(g), 0) << "double speed waits for the same interval";
}

TEST(ADControlDummy, WithAProviderOrNoIntervalEveryRewardIsGranted) {
  // Either setting alone lifts the limit, so each gets a fresh game.
  for (const char* setting : {"Ads.provider=video", "Ads.minInterval=0"}) {
    SCOPED_TRACE(setting);
    GameSteps g("ad-uncapped", {}, {setting});
    OpenSpeedPanel(g);
    g.JustAfterClockTick();
    g.Do("tap doubleSpeedPanel/box/ad");
    g.Do("tap doubleSpeedPanel/box/ad");
    // Two grants of 150 s straight after each other; a refused second one would leave 150.
    EXPECT_EQ(SpeedLeft(g), 300);
    EXPECT_EQ(g.State()["ad"]["cooldown"], 0);
  }
}

}  // namespace
