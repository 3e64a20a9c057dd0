// A reward's panel asked for while the back key is still closing another panel waits and opens
// once the key is done with it: the box is used up and the offer counted when they are asked
// for, so a panel that never opened would lose them.
#include "support/ShopSteps.h"

#include <functional>
#include <string>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::OpenShop;

int BoxedDrills(const json& s, int lv) {
  int n = 0;
  for (const auto& c : s["board"]["cells"]) n += c.value("level", 0) == lv && c.value("boxed", false);
  for (const auto& q : s["board"]["queue"]) n += q == lv;
  return n;
}

struct Reward {
  const char* what;
  const char* panel;  // its key in the state and its node
  std::function<void(GameSteps&)> setUp;
  std::function<void(GameSteps&)> ask;  // what the player does that opens the panel
  std::function<void(GameSteps&, const json& before)> expectUntouched;
  std::function<void(GameSteps&, const json& before)> expectPaid;
};

const Reward kRewards[] = {
    {"the gold box", "goldBoxPanel",
     [](GameSteps& g) {
       g.PutDrills({1});
       g.GoldBoxDue();
       g.GrantBoxedDrills(1, 1);  // on cell 1, in the gold box
       g.Do("advance 5");         // landed
       ASSERT_TRUE(Cell(g.State(), 1)["goldBox"]);
     },
     [](GameSteps& g) { g.Do("tap " + g.CellPoint(1)); },
     [](GameSteps& g, const json&) { EXPECT_TRUE(Cell(g.State(), 1)["goldBox"]) << "the box is still closed"; },
     [](GameSteps& g, const json& before) {
       EXPECT_FALSE(Cell(g.State(), 1)["goldBox"]) << "the box is used up";
       EXPECT_EQ(g.Gold(), (*BigInt::Parse(before["currency"]["gold"].get<std::string>()) + BigInt(2 * 10 * 1200)).ToString())
           << "1,200 × the earnings of the two level-1 drills";
     }},
    {"the multi-drill offer", "multiDrillPanel",
     [](GameSteps& g) {
       g.SetPlayerLevel(12);       // every cell open
       g.SetHighestDrillLevel(5);  // the strip holds level 1 only, which counts for the offer
       g.SetGold("1000000");
       g.MultiDrillOfferOneAway();
     },
     [](GameSteps& g) { g.Do("tap bottombar/buy"); },
     [](GameSteps& g, const json& before) { EXPECT_EQ(g.State()["shop"]["multiDrill"], before["shop"]["multiDrill"]) << "nothing bought or counted"; },
     [](GameSteps& g, const json& before) {
       const json s = g.State();
       EXPECT_EQ(s["shop"]["multiDrill"]["offers"], before["shop"]["multiDrill"]["offers"].get<int>() + 1) << "counted once";
       EXPECT_EQ(BoxedDrills(s, 1), BoxedDrills(before, 1) + 2) << "the two drills of the offer";
     }},
};

// Seconds after the back key. The closing panel's dimmer takes the taps until its 0.25 s
// tween ends; the back key is busy for 0.3 s (from the frame that read it).
struct Offset {
  double seconds;
  bool tapReachesTheGame;
};
const Offset kOffsets[] = {{0.20, false}, {0.22, false}, {0.25, true}, {0.26, true}, {0.27, true},
                           {0.28, true},  {0.29, true},  {0.30, true}, {0.32, true}, {0.35, true}};

TEST(BackKeyRewards, ARewardPanelAskedForWhileTheBackKeyClosesAPanelOpensAndPays) {
  for (const Reward& r : kRewards) {
    for (const Offset& offset : kOffsets) {
      SCOPED_TRACE(std::string(r.what) + " asked for " + std::to_string(offset.seconds) + " s after the back key");
      GameSteps g(std::string("back-key-rewards-") + r.panel);
      r.setUp(g);
      if (testing::Test::HasFatalFailure()) return;
      OpenShop(g);
      g.Do("key back");
      g.Do("advance " + std::to_string(offset.seconds));
      const json before = g.State();
      ASSERT_FALSE(before["shopPanel"]["open"]);
      r.ask(g);
      if (!offset.tapReachesTheGame) {
        // Lost on the closing panel, with nothing spent: the player taps again.
        g.Do("advance 0.4");
        EXPECT_FALSE(g.State()[r.panel]["open"]);
        r.expectUntouched(g, before);
        r.ask(g);
      }
      g.Do("advance 0.4");
      json s = g.State();
      if (!s[r.panel]["open"]) {
        ADD_FAILURE() << "the panel does not open once the back key is done";
        continue;
      }
      EXPECT_EQ(s["panels"]["waiting"], json::array());
      g.Do(std::string("tap ") + r.panel + "/box/ad");
      EXPECT_FALSE(g.State()[r.panel]["open"]);
      r.expectPaid(g, before);
    }
  }
}

// A celebration that falls due while a reward's panel waits for the back key does not open
// with it, over it: it waits for that panel, as it waits for any panel the player has open.
TEST(BackKeyRewards, ACelebrationDueMeanwhileWaitsUntilTheRewardPanelCloses) {
  GameSteps g("back-key-celebration");
  kRewards[0].setUp(g);
  OpenShop(g);
  g.Do("key back");
  g.Do("advance 0.26");
  kRewards[0].ask(g);
  g.PassStage();
  g.Do("advance 0.4");
  json s = g.State();
  ASSERT_TRUE(s["goldBoxPanel"]["open"]);
  EXPECT_FALSE(s["stageUpPanel"]["open"]);
  g.Do("tap goldBoxPanel/box/close");
  g.Do("advance 0.1");
  EXPECT_TRUE(g.State()["stageUpPanel"]["open"]);
}

}  // namespace
