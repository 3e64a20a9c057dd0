// The earning effects, on the virtual clock: a coin from every working drill on every tick and
// one pulse of the gold icon (with one sound) for coins that land together; the background
// moving only after ticks, at a speed from the drills' levels; the fairystone burst's timings.
#include "support/GameSteps.h"

#include "drills/BackgroundScroll.h"
#include "hud/CoinEffectControl.h"
#include "hud/GemEffectControl.h"

#include <cmath>

namespace {

using testing_support::GameSteps;

int Sounds(const nlohmann::json& s, const std::string& effect, double after) {
  int n = 0;
  for (const auto& p : s["audio"]["recent"]) n += p["effect"] == effect && p["time"].get<double>() > after;
  return n;
}

TEST(EarningEffects, TenDrillsTickingWithinAFewTenthsFlyTenCoinsAndPulseTheIconOnce) {
  GameSteps g("coins");
  g.SetPlayerLevel(9);  // ten working slots
  // Started 0.02 s apart: the ten ticks fall within 0.2 s.
  g.StartWorkingDrills({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.02);
  // Through the first ticks (a coin leaves 0.6 s into a tick, 1.6 s after the start) and the flights.
  double t0 = g.State()["time"];
  int pulsesBefore = g.State()["effects"]["coins"]["pulses"];
  int most = 0;
  for (int i = 0; i < 125; ++i) {  // up to just before the second ticks
    g.Do("frames 1");
    most = std::max(most, g.State()["effects"]["coins"]["flying"].get<int>());
  }
  auto s = g.State();
  EXPECT_EQ(most, 10) << "a coin from each drill";
  EXPECT_EQ(s["effects"]["coins"]["flying"], 0) << "all landed";
  EXPECT_EQ(s["effects"]["coins"]["pulses"].get<int>() - pulsesBefore, 1) << "one pulse for coins landing within it";
  EXPECT_EQ(Sounds(s, "coinUp", t0), 1) << "and one sound";
}

// A coin and the icon's pulse are built once and played again: every tick flies one again,
// and every landing pulses the icon again.
TEST(EarningEffects, EveryTickFliesACoinAgainAndEveryLandingPulsesAgain) {
  GameSteps g("coins-again");
  g.StartWorkingDrills({1}, 0);
  const int pulsesBefore = g.State()["effects"]["coins"]["pulses"];
  int departures = 0, landings = 0;
  int last = g.State()["effects"]["coins"]["flying"];
  for (int i = 0; i < 330; ++i) {  // five and a half seconds: five ticks
    g.Do("frames 1");
    const int flying = g.State()["effects"]["coins"]["flying"];
    departures += flying > last;
    landings += flying < last;
    last = flying;
  }
  EXPECT_GE(departures, 4);
  EXPECT_GE(landings, departures - 1) << "each coin lands (the last may still be in the air)";
  EXPECT_EQ(g.State()["effects"]["coins"]["pulses"].get<int>() - pulsesBefore, landings) << "a pulse for every landing";
}

TEST(EarningEffects, ALevelOneDrillStillMovesTheGroundVisibly) {
  // By its speed alone (0.05 × 36 px a second) a level-1 drill would lift the ground by under
  // a pixel a tick; the floor makes every tick's 0.4 s of motion plain to see.
  GameSteps g("slow-ground");
  g.StartWorkingDrills({1}, 0);
  g.Do("advance 2");  // past the first tick
  const double before = g.State()["effects"]["background"]["risen"];
  g.Do("advance 10");
  const double risen = g.State()["effects"]["background"]["risen"].get<double>() - before;
  const double floor = BackgroundScroll::kMinPixelsPerSecond * BackgroundScroll::kMoveTime;
  EXPECT_GE(risen, 9 * floor) << "ten ticks, each moving the ground for 0.4 s";
  EXPECT_LE(risen, 11 * floor);
  EXPECT_NEAR(g.State()["effects"]["background"]["speed"].get<double>(), 0.05, 1e-6) << "the drills' own figure stays";
}

TEST(EarningEffects, TheBackgroundMovesOnlyAfterTicksAtASpeedFromTheDrillsLevels) {
  GameSteps g("background");
  g.Do("advance 3");
  auto s = g.State();
  EXPECT_EQ(s["effects"]["background"]["risen"], 0) << "no working drill: the field stands still";
  EXPECT_FALSE(s["effects"]["background"]["moving"].get<bool>());

  g.SetPlayerLevel(3);
  g.StartWorkingDrills({2, 3}, 0);
  struct Case {
    bool doubleSpeed, fiveTimes;
    float perLevel;
  };
  for (Case c : {Case{false, false, 0.05f}, Case{true, false, 0.075f}, Case{false, true, 0.075f}, Case{true, true, 0.1f}}) {
    SCOPED_TRACE(testing::Message() << "double " << c.doubleSpeed << ", five-fold " << c.fiveTimes);
    g.SetBonuses(c.doubleSpeed, c.fiveTimes);
    EXPECT_NEAR(g.State()["effects"]["background"]["speed"].get<double>(), c.perLevel * 5, 1e-5);
  }
  g.SetBonuses(false, false);
  // Between ticks it rests; a tick moves it for 0.4 s.
  bool moved = false, rested = false;
  double risen = g.State()["effects"]["background"]["risen"];
  for (int i = 0; i < 120; ++i) {
    g.Do("frames 1");
    s = g.State()["effects"]["background"];
    moved |= s["moving"].get<bool>();
    rested |= !s["moving"].get<bool>();
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(rested) << "two drills ticking once a second leave pauses";
  EXPECT_GT(s["risen"].get<double>(), risen);
  // Every layer stays in the column: none is wholly above or below the field.
  g.Do("advance 600 10");
  s = g.State()["effects"]["background"];
  EXPECT_FALSE(s["sky"].get<bool>() && s["skyY"].get<double>() > -420) << "the sky has risen away and stopped";
  double top = 1e9, bottom = -1e9;
  for (const auto& y : s["layers"]) {
    top = std::min(top, y.get<double>() - 200);
    bottom = std::max(bottom, y.get<double>() + 200);
  }
  EXPECT_LE(top, -250) << "the column covers the field's top";
  EXPECT_GE(bottom, 250) << "and its bottom";
}

TEST(EarningEffects, ABurstOfThreeGemsKeepsItsTimings) {
  GameSteps g("gems");
  GemEffectControl::current->Show(3);
  const double start = g.State()["time"];
  double appeared[3] = {-1, -1, -1}, flew[3] = {-1, -1, -1}, backdropOff = -1;
  for (int i = 0; i < 150 && backdropOff < 0; ++i) {
    auto s = g.State();
    double t = s["time"].get<double>() - start;
    const auto& gems = s["effects"]["gems"];
    for (int k = 0; k < 3; ++k) {
      int phase = gems["phases"][static_cast<size_t>(k)];
      if (phase >= 1 && appeared[k] < 0) appeared[k] = t;
      if (phase == 2 && flew[k] < 0) flew[k] = t;
    }
    if (!gems["backdrop"].get<bool>()) backdropOff = t;
    g.Do("frames 1");
  }
  const double frame = 1.0 / 60, slack = 2.5 * frame;
  EXPECT_NEAR(appeared[0], 0, slack);
  EXPECT_NEAR(appeared[1] - appeared[0], 0.1, slack);
  EXPECT_NEAR(appeared[2] - appeared[1], 0.1, slack);
  EXPECT_NEAR(flew[0] - appeared[2], 0.6, slack) << "moving starts 0.6 s after the third appeared";
  EXPECT_NEAR(flew[1] - flew[0], 0.1, slack);
  EXPECT_NEAR(flew[2] - flew[1], 0.1, slack);
  EXPECT_NEAR(backdropOff - flew[2], 0.8, slack) << "the backdrop goes 0.8 s after the third started to fly";
  EXPECT_EQ(g.State()["effects"]["gems"]["gems"], 0) << "every gem reached the display";

  // More fairystone than gems: as many gems as there are.
  GemEffectControl::current->Show(1000);
  EXPECT_EQ(g.State()["effects"]["gems"]["count"], g.State()["effects"]["gems"]["gemPool"]);
}

}  // namespace
