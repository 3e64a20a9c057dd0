// Nothing a player taps is silent: a locked cell says when it opens, a purchase the purse
// cannot pay shakes and sounds, a drop onto an equal drill at work says why nothing happens, a
// drill thrown away sounds, and one of the best drills is thrown away only after a yes.
#include "support/ShopSteps.h"

#include "text/TextUnit.h"

#include <functional>
#include <string>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::OpenShop;

bool Sounded(const json& s, const std::string& effect, double since) {
  for (const auto& p : s["audio"]["recent"]) {
    if (p["effect"] == effect && p["time"].get<double>() >= since) return true;
  }
  return false;
}

std::string Text(const char* key, long long n = -1) {
  if (n < 0) return TextUnit::GetText(StringFileName::defaults, key);
  return TextUnit::GetText(StringFileName::defaults, key, {TextUnit::Param{n}});
}

TEST(EveryTapAnswers, EachSilentTargetAnswersWithItsToastOrSound) {
  struct Case {
    const char* what;
    std::function<void(GameSteps&)> setUp;
    std::string command;
    std::function<std::string()> toast;  // null: no toast expected (texts are read once a game runs)
    const char* sound;
  };
  const Case cases[] = {
      {"a locked cell", [](GameSteps&) {}, "tap locked5", [] { return Text("cellLocked", 3); }, "deny"},
      {"a cell no level opens", [](GameSteps&) {}, "tap locked14", [] { return Text("cellLockedExtra"); }, "deny"},
      {"a quick buy the purse cannot pay", [](GameSteps& g) { g.SetGold("10"); }, "tap bottombar/buy", nullptr, "deny"},
      {"a drop onto an equal drill at work",
       [](GameSteps& g) {
         g.PutDrills({3, 3});
         g.Do("drag board/cell0 field");
       },
       "drag board/cell1 board/cell0", [] { return Text("mergeWorking"); }, "deny"},
      {"a drill thrown away", [](GameSteps& g) { g.PutDrills({1, 4}); }, "drag board/cell0 trash", nullptr, "trash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameSteps g("every-tap");
    c.setUp(g);
    double since = g.State()["time"];
    g.Do(c.command);
    auto s = g.State();
    if (c.toast) {
      EXPECT_EQ(s["toast"]["shown"], c.toast());
    }
    EXPECT_TRUE(Sounded(s, c.sound, since)) << c.sound;
  }
}

TEST(EveryTapAnswers, AButtonThePurseCannotPayLooksDimmedOnTheStripAndInTheShop) {
  GameSteps g("dimmed");
  g.SetGold("10");
  auto s = g.State();
  EXPECT_TRUE(s["quickBuy"]["buttons"][0]["disabled"]);
  auto* pill = g.app().scene()->Find("bottombar/buy/content/button0/pill");
  ASSERT_NE(pill, nullptr);
  EXPECT_LT(static_cast<engine::Image*>(pill)->color.a, 1.f) << "the pill dims with the rest";
  OpenShop(g);
  double since = g.State()["time"];
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  s = g.State();
  EXPECT_TRUE(Sounded(s, "deny", since));
  EXPECT_EQ(testing_support::PurchaseCount(s, 1), 0);
}

TEST(EveryTapAnswers, OneOfTheThreeBestDrillsIsThrownAwayOnlyAfterAYes) {
  GameSteps g("trash-ask");
  g.PutDrills({6, 4, 3});
  g.Do("drag board/cell1 trash");  // level 4 of a best 6: one of the three best
  g.Do("advance 0.3");             // the question opens
  auto s = g.State();
  ASSERT_EQ(s["popup"]["shown"]["message"], Text("trashConfirm", 4));
  EXPECT_EQ(Cell(s, 1)["level"], 4) << "nothing thrown yet";
  g.Do("tap popup/box/no");
  g.Do("advance 0.8");
  s = g.State();
  EXPECT_TRUE(s["popup"]["shown"].is_null()) << "answered";
  EXPECT_EQ(Cell(s, 1)["level"], 4) << "no keeps it";
  g.Do("drag board/cell1 trash");
  g.Do("advance 0.3");
  g.Do("tap popup/box/yes");
  g.Do("advance 0.8");
  EXPECT_FALSE(Cell(g.State(), 1).contains("level")) << "yes throws it away";
  g.Do("drag board/cell2 trash");  // level 3: below the three best, thrown at once
  s = g.State();
  EXPECT_FALSE(Cell(s, 2).contains("level"));
  EXPECT_TRUE(s["popup"]["shown"].is_null());
}

}  // namespace
