// The UFO's schedule and flight, and the touch that opens its reward panel.
#include "support/GameSteps.h"

#include "balance/FormulaData.h"

namespace {

using nlohmann::json;
using testing_support::GameSteps;

json Ufo(GameSteps& g) { return g.State()["ufo"]; }
bool Flying(GameSteps& g) { return Ufo(g)["flying"]; }
double NextShowIn(GameSteps& g) { return Ufo(g)["nextShowIn"].get<double>(); }

TEST(UFOControl, AUfoComesSixtyToSeventySecondsAfterTheLastOneLeft) {
  GameSteps g("ufo-schedule");
  // The first one: 60 to 70 s after the game scene started (which took a few frames).
  double first = NextShowIn(g);
  EXPECT_GE(first, FormulaData::UFOIntervalMin - 1.0);
  EXPECT_LE(first, FormulaData::UFOIntervalMax - 1.0);
  g.Do("advance " + std::to_string(first - 0.3) + " 10");
  EXPECT_FALSE(Flying(g));
  g.Do("advance 0.5 10");
  ASSERT_TRUE(Flying(g));
  EXPECT_LT(Ufo(g)["x"].get<double>(), 0) << "it sets off beyond the left edge";

  // Missed ones: each flies 40 s, and the next comes 60 to 70 s after it left.
  g.AnswerDraws(FormulaData::UFOIntervalMin, FormulaData::UFOIntervalMax, {70, 60});
  for (int wait : {70, 60}) {
    SCOPED_TRACE(wait);
    g.Do("advance 39.5 10");
    EXPECT_TRUE(Flying(g));
    EXPECT_GT(Ufo(g)["x"].get<double>(), 600);
    g.Do("advance 0.5 10");
    EXPECT_FALSE(Flying(g)) << "missed";
    g.Do("advance " + std::to_string(wait - 0.4) + " 10");
    EXPECT_FALSE(Flying(g));
    g.Do("advance 0.5 10");
    EXPECT_TRUE(Flying(g)) << (40 + wait) << " s after the last one was shown";
  }
}

TEST(UFOControl, ATouchOpensTheRewardPanelAndTheNextUfoComesWhenItCloses) {
  GameSteps g("ufo-touch");
  g.UntilUfoFlies();
  EXPECT_FALSE(g.TryDo("tap ufo/saucer")) << "it sets off beyond the left edge, where no one can touch it";
  g.Do("advance 8 10");  // wholly onto the screen, where a player can touch it
  g.Do("tap ufo/saucer");
  auto s = g.State();
  EXPECT_TRUE(s["ufoReward"]["open"]);
  EXPECT_FALSE(s["ufo"]["flying"]);
  EXPECT_TRUE(s["ufo"]["nextShowIn"].is_null()) << "nothing is scheduled while the panel is open";
  g.Do("advance 120 10");
  EXPECT_FALSE(Flying(g)) << "no UFO while the panel stands";
  g.Do("tap ufoPanel/box/close");
  s = g.State();
  EXPECT_FALSE(s["ufoReward"]["open"]);
  EXPECT_GE(NextShowIn(g), FormulaData::UFOIntervalMin);
  EXPECT_LE(NextShowIn(g), FormulaData::UFOIntervalMax - 1);
}

TEST(UFOControl, ATouchWithASecondFingerDownOrOverAPanelDoesNothing) {
  GameSteps g("ufo-rules");
  g.UntilUfoFlies();
  g.Do("advance 5 10");  // well onto the screen
  g.TapWithSecondFinger("ufo/saucer", {360, 850});
  EXPECT_FALSE(g.State()["ufoReward"]["open"]);
  EXPECT_TRUE(Flying(g));

  g.Do("tap bottombar/shop");
  g.Do("advance 0.3");
  g.Do("tap ufo/saucer");  // the shop covers it
  auto s = g.State();
  EXPECT_FALSE(s["ufoReward"]["open"]);
  EXPECT_TRUE(s["shopPanel"]["open"]);
  EXPECT_TRUE(s["ufo"]["flying"]);
}

TEST(UFOControl, AUfoTouchedWhileTheBackKeyClosesAPanelOpensItsPanelOnceTheKeyIsDone) {
  GameSteps g("ufo-held-panel");
  g.UntilUfoFlies();
  g.Do("advance 8 10");  // wholly onto the screen, where a player can touch it
  g.Do("tap bottombar/shop");
  g.Do("advance 0.3");
  g.Do("key back");
  g.Do("advance 0.25");  // the shop has closed; the back key is busy for 0.3 s
  g.Do("tap ufo/saucer");
  auto s = g.State();
  EXPECT_FALSE(s["ufoReward"]["open"]) << "not yet";
  EXPECT_FALSE(s["ufo"]["flying"]);
  g.Do("advance 0.1");
  s = g.State();
  ASSERT_TRUE(s["ufoReward"]["open"]);
  EXPECT_TRUE(s["ufo"]["nextShowIn"].is_null()) << "the next UFO waits for the panel to close";
  g.Do("tap ufoPanel/box/close");
  EXPECT_GE(NextShowIn(g), FormulaData::UFOIntervalMin);
}

}  // namespace
