// The main display's gold-per-second label: what the working drills really pay a second,
// shown again whenever a multiplier changes.
#include "support/GameSteps.h"

#include "text/NumberFormat.h"

#include <functional>
#include <string>

namespace {

using testing_support::GameSteps;

TEST(MainUIControl, TheGoldPerSecondLabelShowsWhatArrivesAfterEveryChangeOfAMultiplier) {
  GameSteps g("earning-label");
  g.PutWorkingDrills({1, 1});  // table earning 10 each; stage 1 multiplies by 1, stage 2 by 1.1
  g.Do("advance 1");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* label;
  };
  const Step steps[] = {
      {"the first stage", [] {}, "40/sec"},
      {"a stage passed", [&g] { g.PassStage(); }, "44/sec"},
      {"double speed granted",
       [&g] {
         g.CloseCelebrations();
         g.Do("tap bottombar/speed");
         g.Do("advance 0.3");
         g.Do("tap doubleSpeedPanel/box/ad");
         g.Do("tap doubleSpeedPanel/box/close");
       },
       "88/sec"},
      {"double speed run out", [&g] { g.Do("advance 150"); }, "44/sec"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(g.State()["field"]["goldPerSecond"], s.label) << "at once";
    g.Do("advance 1.1");  // the next tick has the new figure
    const BigInt before = g.GoldValue();
    g.Do("advance 10");
    EXPECT_EQ(NumberFormat::ToMString(((g.GoldValue() - before) / BigInt(10)).ToString()) + "/sec", s.label) << "what arrives";
    EXPECT_EQ(g.State()["field"]["goldPerSecond"], s.label);
  }
}

}  // namespace
