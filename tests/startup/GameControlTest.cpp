// Developer resources: added to the purse one second after the start, in developer mode only.
#include "support/ScenarioGame.h"

#include "engine/scene/Node.h"

namespace {

using testing_support::ScenarioGame;

// Both runs get the same resource settings and differ only in isDevMode, so the flag alone
// decides. With it, the starting 20,000 gold grows by 5,000 to 25,000 and fairystone goes from 0
// to 7; 1.5 s is enough for the delayed credit to arrive.
TEST(GameControl, DeveloperResourcesArriveOnlyInDeveloperMode) {
  const std::vector<std::string> resources = {"GameControl.AddGold=true", "GameControl.GoldAmount=5000", "GameControl.AddFairystone=true",
                                              "GameControl.Fairystone=7"};
  for (bool dev : {false, true}) {
    auto settings = resources;
    settings.push_back(std::string("VxGameControl.isDevMode=") + (dev ? "true" : "false"));
    ScenarioGame game(dev ? "dev-on" : "dev-off", {}, 7, settings);
    game.UntilStarted();
    game.Do("advance 1.5");
    auto s = game.State();
    EXPECT_EQ(s["currency"]["gold"], dev ? "25000" : "20000") << dev;
    EXPECT_EQ(s["currency"]["fairystone"], dev ? 7 : 0) << dev;
    EXPECT_EQ(game.app().scene()->Find("devMode")->activeSelf(), dev);
  }
}

}  // namespace
