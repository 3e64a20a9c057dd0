// Double speed played through its button and panel: grants stacking up to the ceiling, the end
// time that runs down while the game is closed, and the countdown on the button.
#include "support/GameSteps.h"

#include "text/NumberFormat.h"
#include "text/TextUnit.h"

#include <algorithm>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::GameSteps;

// Each call takes a fresh state. A value kept in a local, such as s, stays as it was and has to be
// read again after a step.
json Speed(GameSteps& g) { return g.State()["doubleSpeed"]; }
int Clock(GameSteps& g) { return g.State()["clock"]["gameTimer"]; }
std::string Caption() { return TextUnit::GetText(StringFileName::defaults, "doubleSpeed"); }

// A failed ASSERT in here ends only this helper; the calling test is marked as failed but runs on.
void OpenPanel(GameSteps& g) {
  g.Do("tap bottombar/speed");
  g.Do("advance 0.3");
  ASSERT_TRUE(Speed(g)["open"]);
}

TEST(DoubleSpeedControl, ThirteenGrantsStackTo1950SecondsAndAFourteenthIsRefused) {
  GameSteps g("speed-stack");
  // Each grant costs 3, so thirteen take 39 of the 45 and leave 6. That would still pay for
  // another, which shows that the fourteenth is refused because of the time left and not the
  // purse.
  g.SetFairystone(45);
  OpenPanel(g);
  EXPECT_EQ(Speed(g)["buttonLabel"], Caption()) << "the button shows its caption while the bonus is off";
  g.JustAfterClockTick();  // fourteen taps within one second of the clock
  for (int i = 0; i < 13; ++i) g.Do("tap doubleSpeedPanel/box/fairystone");
  auto s = g.State();
  // Twelve grants make 12 × 150 = 1,800 s, which is still within the limit, so the thirteenth
  // brings 1,950 s, or 32:30.
  EXPECT_EQ(s["doubleSpeed"]["leftTime"], 1950) << "the thirteenth is accepted at exactly 1,800 s left";
  EXPECT_EQ(s["currency"]["fairystone"], 6);
  EXPECT_TRUE(s["doubleSpeed"]["active"]);
  EXPECT_EQ(s["doubleSpeed"]["label"], "32:30");
  EXPECT_EQ(s["doubleSpeed"]["buttonLabel"], "32:30");
  EXPECT_FALSE(s["doubleSpeed"]["canAdd"]);

  g.Do("tap doubleSpeedPanel/box/fairystone");
  // The advert is held to the same ceiling as the fairystone.
  g.Do("tap doubleSpeedPanel/box/ad");
  s = g.State();
  EXPECT_EQ(s["doubleSpeed"]["leftTime"], 1950);
  EXPECT_EQ(s["currency"]["fairystone"], 6) << "a refused grant costs nothing";
}

TEST(DoubleSpeedControl, AGrantIsAcceptedWithAtMost1800SecondsLeft) {
  struct Case {
    int left;
    int after;
  };
  // One second above the limit nothing is added; at the limit 1,800 + 150 = 1,950; with nothing
  // left the grant gives its plain 150.
  for (Case c : {Case{1801, 1801}, Case{1800, 1950}, Case{0, 150}}) {
    SCOPED_TRACE(c.left);
    GameSteps g("speed-ceiling");
    OpenPanel(g);
    // The time left is set and the button tapped within one second of the clock. If it ticked in
    // between, 1,801 would have become 1,800 and the grant would be accepted.
    g.JustAfterClockTick();
    g.SetDoubleSpeedLeft(c.left);
    g.Do("tap doubleSpeedPanel/box/ad");
    EXPECT_EQ(Speed(g)["leftTime"], c.after);
  }
}

TEST(DoubleSpeedControl, TheBonusRunsDownWhileTheGameIsClosed) {
  struct Case {
    int closed;
    bool active;
  };
  // The grant is 150 s: 100 s closed leaves about 50, while 200 s goes past the end.
  for (Case c : {Case{100, true}, Case{200, false}}) {
    SCOPED_TRACE(c.closed);
    GameSteps g("speed-closed");
    OpenPanel(g);
    g.JustAfterClockTick();
    g.Do("tap doubleSpeedPanel/box/ad");
    ASSERT_EQ(Speed(g)["leftTime"], 150);
    g.Do("quit");
    g.Do("advance " + std::to_string(c.closed));
    g.Do("restart");
    g.UntilStarted();
    auto s = Speed(g);
    EXPECT_EQ(s["active"], c.active);
    if (c.active) {
      // The clock reads whole seconds, at start-up as during play.
      EXPECT_NEAR(s["leftTime"].get<int>(), 50, 1);
      // The plain "0:" prefix is enough because 49 to 51 seconds always have two digits.
      EXPECT_EQ(s["buttonLabel"], "0:" + std::to_string(s["leftTime"].get<int>())) << "the countdown shows from the start";
    } else {
      EXPECT_EQ(s["leftTime"], 0);
      EXPECT_EQ(s["buttonLabel"], Caption());
    }
  }
}

TEST(DoubleSpeedControl, ABonusRestoredAtStartCountsDownAndEndsOnTime) {
  GameSteps g("speed-restored");
  OpenPanel(g);
  g.JustAfterClockTick();
  g.Do("tap doubleSpeedPanel/box/ad");
  // The end is a fixed point on the game clock, so it can be compared with the clock of the next
  // launch.
  const int end = Speed(g)["endTime"];
  g.Do("quit");
  g.Do("advance 100");
  g.Do("restart");
  g.UntilStarted();
  ASSERT_TRUE(Speed(g)["active"]);
  g.Do("advance 10");
  auto s = Speed(g);
  const int left = s["leftTime"];
  EXPECT_EQ(left, end - Clock(g));
  EXPECT_TRUE(s["countingDown"]);
  // The button follows the clock, a step of the countdown at most behind it.
  EXPECT_TRUE(s["buttonLabel"] == NumberFormat::getSecStringTimerType(left) || s["buttonLabel"] == NumberFormat::getSecStringTimerType(left + 1)) << s.dump();
  // Stops one second short of the end, where the bonus must still run; the 2 s that follow carry
  // it past the end.
  g.Do("advance " + std::to_string(left - 1) + " 10");
  EXPECT_TRUE(Speed(g)["active"]);
  g.Do("advance 2 10");
  s = Speed(g);
  EXPECT_FALSE(s["active"]) << "the restored bonus ends at its end";
  EXPECT_FALSE(s["countingDown"]);
  EXPECT_EQ(s["buttonLabel"], Caption());
}

TEST(DoubleSpeedControl, AStoredEndIsKeptThroughTheStartUp) {
  // Up to the most that grants give at once (thirteen: 1,950 s).
  for (int left : {1, 150, 1950}) {
    SCOPED_TRACE(left);
    GameSteps g("speed-kept");
    g.SetDoubleSpeedLeft(left);
    // The end is compared rather than the time left, because the clock may move on during the
    // start-up.
    const json stored = Speed(g)["endTime"];
    g.Do("quit");
    g.Do("restart");
    g.UntilStarted();
    auto s = Speed(g);
    EXPECT_EQ(s["endTime"], stored);
    // With 1 s stored, the end may already have passed once the game has started; the time left is
    // then 0 and not negative.
    EXPECT_EQ(s["leftTime"], std::max(0, stored.get<int>() - Clock(g)));
  }
}

TEST(DoubleSpeedControl, AGrantAfterTheEndStartsFromTheGrantAndTheButtonDropsItsCountdown) {
  GameSteps g("speed-again");
  OpenPanel(g);
  g.Do("tap doubleSpeedPanel/box/ad");
  g.Do("tap doubleSpeedPanel/box/close");
  // Two seconds more than the 150 s granted, so the bonus is over.
  g.Do("advance 152 10");
  auto s = Speed(g);
  EXPECT_FALSE(s["active"]);
  EXPECT_FALSE(s["countingDown"]);
  EXPECT_EQ(s["label"], "");
  EXPECT_EQ(s["buttonLabel"], Caption()) << "no stale countdown on the button";

  // Puts the grant well over 30 s after the old end, so that counting on from that end would give
  // a clearly different end time.
  g.Do("advance 30 10");
  OpenPanel(g);
  // Keeps the grant and the reading of the clock below within the same second, which the exact +
  // 150 needs.
  g.JustAfterClockTick();
  g.Do("tap doubleSpeedPanel/box/ad");
  s = Speed(g);
  EXPECT_EQ(s["endTime"], Clock(g) + 150) << "150 s from the grant, not from the old end";
  EXPECT_TRUE(s["countingDown"]) << "the countdown starts again";
  // 148.5 s is just inside the 150 s, and 2.5 s more makes 151, just outside.
  g.Do("advance 148.5 10");
  EXPECT_TRUE(Speed(g)["active"]);
  g.Do("advance 2.5 10");
  s = Speed(g);
  EXPECT_FALSE(s["active"]) << "the bonus ends on time";
  EXPECT_EQ(s["buttonLabel"], Caption());
}

TEST(DoubleSpeedControl, ACelebrationDueWhileThePanelIsOpenWaitsForItToClose) {
  GameSteps g("speed-celebration");
  g.PutDrills({1});
  g.Do("drag board/cell0 field");
  OpenPanel(g);
  // The stage is passed with the panel already open, so the celebration falls due behind it.
  g.PassStage();
  g.Do("advance 1");
  EXPECT_FALSE(g.State()["stageUpPanel"]["open"]) << "not over the player's own panel";
  g.Do("tap doubleSpeedPanel/box/close");
  g.Do("advance 0.5");
  EXPECT_TRUE(g.State()["stageUpPanel"]["open"]);
}

}  // namespace
