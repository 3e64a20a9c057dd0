// Free boxes: one every 30 s of play from player level 3 on, of the highest drill's box levels,
// and the boxes missed in the background or while the game was closed, as free cells allow.
#include "support/GameSteps.h"

#include "balance/DrillStatic.h"
#include "engine/core/Random.h"
#include "shop/FreeDrillControl.h"

#include <cstdint>
#include <map>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::SourceTable;

int Boxes(const json& s) {
  int n = 0;
  for (const auto& c : s["board"]["cells"]) n += c.value("boxed", false);
  return n;
}
int Clock(const json& s) { return s["clock"]["gameTimer"]; }

// A level-3 player (six cells; the experience of the level, which a restart reads the level
// from) with one drill, so five cells are free.
void FiveFreeCells(GameSteps& g) {
  g.SetPlayerLevel(3);
  g.SetExperience(SourceTable("lvData")[2]["needExp"]);
  g.PutDrills({1});
}

TEST(FreeDrillControl, EveryThirtySecondsFromLevelThreeABoxOfTheHighestDrillsBoxLevels) {
  GameSteps g("free-box");
  g.SetHighestDrillLevel(10);  // box levels 3 and 5
  g.AnswerDraws(0, 100001, {19'999, 20'000});  // the chance roll of 20 %: won, then lost
  g.SetPlayerLevel(2);
  g.Do("advance 30 10");
  auto s = g.State();
  EXPECT_EQ(Boxes(s), 0) << "never at player level 2";
  EXPECT_EQ(s["freeBox"]["getTime"], Clock(s)) << "the attempt is counted all the same";

  g.SetPlayerLevel(3);
  g.Do("advance 30 10");
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 5);
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  g.Do("advance 30 10");
  EXPECT_EQ(Cell(g.State(), 1)["level"], 3);
}

TEST(FreeDrillControl, AFullBoardTakesNoBoxAndTheTimeIsNotMadeUp) {
  GameSteps g("free-box-full");
  g.SetPlayerLevel(3);
  g.PutDrills({1, 1, 1, 1, 1, 1});
  g.Do("advance 60 10");
  auto s = g.State();
  EXPECT_TRUE(s["toast"]["shown"].is_null()) << "no message";
  EXPECT_EQ(s["freeBox"]["getTime"], Clock(s));
  g.Do("drag board/cell0 trash");
  g.Do("advance 1");
  EXPECT_EQ(Boxes(g.State()), 0);
}

TEST(FreeDrillControl, TheBoxesMissedInTheBackgroundComeOnResumeWhicheverHearsTheResumeFirst) {
  struct Case {
    int away;
    int boxes;
  };
  for (bool clockLast : {false, true}) {
    for (Case c : {Case{600, 5}, Case{59, 1}, Case{29, 0}}) {
      SCOPED_TRACE(std::to_string(c.away) + (clockLast ? " s, the clock hears the resume last" : " s, the clock first"));
      GameSteps g("free-box-resume");
      FiveFreeCells(g);
      if (clockLast) g.ClockHearsSignalsLast();
      g.FreeBoxTriedNow();
      g.Do("pause");
      g.Do("advance " + std::to_string(c.away));
      g.Do("resume");
      g.Do("frames 1");
      auto s = g.State();
      EXPECT_EQ(Boxes(s), c.boxes);
      if (c.boxes > 0) EXPECT_EQ(s["freeBox"]["getTime"], Clock(s)) << "the first box of the catch-up moves the attempt to now";
    }
  }
}

TEST(FreeDrillControl, ClosedTenMinutesTheMissedBoxesComeTwoSecondsAfterTheStart) {
  GameSteps g("free-box-closed");
  FiveFreeCells(g);
  g.FreeBoxTriedNow();
  g.Do("quit");
  g.Do("advance 600");
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 1.4");
  EXPECT_EQ(Boxes(g.State()), 0);
  g.Do("advance 0.6");
  EXPECT_EQ(Boxes(g.State()), 5) << "min(5 free cells, 600 div 30)";
}

TEST(FreeDrillControl, TheStoredLastAttemptIsKeptThroughTheStartUp) {
  // Closed for less than a box's time: the start-up neither moves the stamp nor drops a box.
  for (int closed : {0, 20}) {
    SCOPED_TRACE(closed);
    GameSteps g("free-box-kept");
    FiveFreeCells(g);
    g.FreeBoxTriedNow();
    const json stored = g.State()["freeBox"]["getTime"];
    g.Do("quit");
    g.Do("advance " + std::to_string(closed));
    g.Do("restart");
    g.UntilStarted();
    g.Do("advance 3");  // past the catch-up
    auto s = g.State();
    EXPECT_EQ(s["freeBox"]["getTime"], stored);
    EXPECT_EQ(Boxes(s), 0);
  }
}

TEST(FreeDrillControl, AboutOneBoxInFiveHoldsTheUpperLevelAndNoneALevelBetween) {
  // A fixed generator of our own, so the count is the same on every machine.
  uint32_t state = 12345;
  engine::Random::SetIntSource([&state](int lo, int hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<int>((state >> 8) % static_cast<uint32_t>(hi - lo));
  });
  DrillStatic row;
  row.boxMin = 5;
  row.boxMax = 7;
  std::map<int, int> levels;
  for (int i = 0; i < 1000; ++i) ++levels[FreeDrillControl::BoxLevel(row)];
  engine::Random::SetIntSource(nullptr);
  EXPECT_EQ(levels.size(), 2u) << "never level 6";
  EXPECT_NEAR(levels[5], 800, 40);
  EXPECT_EQ(levels[5] + levels[7], 1000);
}

}  // namespace
