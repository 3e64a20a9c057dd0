// The two upgrades as a player buys them in the upgrade view: the levels and what they change
// (the discount on every price on screen, the cap of the offline reward), the limit of 10, and
// what a restart keeps.
#include "support/ProgressSteps.h"

#include "bonus/OthersData.h"
#include "text/NumberFormat.h"
#include "text/TextUnit.h"
#include "values/BigInt.h"

#include <string>

namespace {

using nlohmann::json;
using testing_support::CheapRestTimeTable;
using testing_support::CloseUpgrades;
using testing_support::DiscountTable;
using testing_support::GameSteps;
using testing_support::OpenShop;
using testing_support::OpenUpgrades;
using testing_support::ShopCell;
using testing_support::SourceTable;
using testing_support::StripButton;
using testing_support::TapUpgrade;

// Builds the expected label from the game's own text table, so a change of wording does not break
// these tests.
std::string Text(const char* key, long long p) { return TextUnit::GetText(StringFileName::defaults, key, {p}); }

TEST(OthersData, ANewGameStartsAtLevelZeroWithRowZeroAndNoDiscount) {
  GameSteps g("upgrades-new");
  OpenUpgrades(g);
  auto s = g.State();
  EXPECT_EQ(s["upgrades"], (json{{"saleLv", 0}, {"salePercent", 0}, {"restTimeLv", 0}, {"maxRestTime", 7200}}));
  const json sale = SourceTable("reduceDrillPrice")[0], rest = SourceTable("increaseRestTimeEarn")[0];
  EXPECT_EQ(s["upgradePanel"]["sale"]["text"], Text("reduceDrillPrice", sale["salePercent"].get<int>())) << "no \" Lv. \" at level 0";
  EXPECT_EQ(s["upgradePanel"]["restTime"]["text"], Text("restTimeEarningUp", rest["increasePercent"].get<int>()));
  EXPECT_EQ(s["upgradePanel"]["sale"]["price"], sale["lvUpPrice"]);

  // 20 000 gold does not reach the first step: grey, and a tap changes nothing.
  EXPECT_TRUE(s["upgradePanel"]["sale"]["grey"]);
  TapUpgrade(g, "sale");
  EXPECT_EQ(g.State()["upgrades"]["saleLv"], 0);
  EXPECT_EQ(g.Gold(), "20000");

  // Exactly the price: white at once, and the step leaves no gold.
  g.SetGold(sale["lvUpPrice"].get<std::string>());
  EXPECT_FALSE(g.State()["upgradePanel"]["sale"]["grey"]);
  TapUpgrade(g, "sale");
  s = g.State();
  EXPECT_EQ(s["upgrades"]["saleLv"], 1);
  EXPECT_EQ(g.Gold(), "0");
  EXPECT_EQ(s["upgradePanel"]["sale"]["price"], SourceTable("reduceDrillPrice")[1]["lvUpPrice"]);
  EXPECT_TRUE(s["upgradePanel"]["sale"]["grey"]);
  EXPECT_EQ(s["audio"]["recent"].back()["effect"], "popup");

  CloseUpgrades(g);
  g.SetGold("1000");
  g.PressQuickBuy(0);  // a first level-1 drill, at the table price: the next one is discounted
  ASSERT_EQ(g.Gold(), "0");
  OpenShop(g);
  EXPECT_TRUE(ShopCell(g.State(), 1)["sale"].is_string()) << "the shop shows the discount tag";
}

TEST(OthersData, DiscountLevelThreeOf15PercentPricesTheThirdPurchaseOnTheShopAndTheStrip) {
  // Row 3 holds 15, so three steps from level 0 give the 15 percent.
  GameSteps g("upgrades-15", {{"reduceDrillPrice", DiscountTable({0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50})}});
  OpenShop(g);
  EXPECT_TRUE(ShopCell(g.State(), 1)["sale"].is_null()) << "no discount tag at 0";
  g.Do("tap shopPanel/box/close");
  g.Do("advance 0.4");
  g.Do("tap bottombar/buy");
  g.Do("tap bottombar/buy");  // two purchases of level 1: 1000, then 1170
  // The third purchase costs 234 percent of the base price of 1000; no discount applies yet.
  ASSERT_EQ(StripButton(g.State(), 1)["price"], "2340");

  OpenUpgrades(g);
  // The purchases come before the upgrade because a level's first purchase is never discounted;
  // the third one is, from 2340 to 2340 × 85 / 100 = 1989.
  TapUpgrade(g, "sale", 3);
  auto s = g.State();
  EXPECT_EQ(s["upgrades"]["salePercent"], 15);
  EXPECT_EQ(s["upgradePanel"]["sale"]["text"], Text("reduceDrillPrice", 15) + " Lv. 3");
  // floor(floor(1000 × 234 / 100) × 85 / 100)
  EXPECT_EQ(StripButton(s, 1)["price"], "1989") << "the strip follows at once";
  CloseUpgrades(g);
  OpenShop(g);
  s = g.State();
  EXPECT_EQ(ShopCell(s, 1)["price"], "1989");
  EXPECT_EQ(ShopCell(s, 1)["sale"], "15% off");
}

// The buy button is dimmed whenever the purse cannot pay the next step: as the gold changes
// while the view is open (also by the other upgrade's purchase), and when the view opens.
TEST(OthersData, AnUpgradeThePurseCannotPayIsDimmed) {
  GameSteps g("upgrades-dimmed", {{"reduceDrillPrice", DiscountTable({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}, "15000")},
                                  {"increaseRestTimeEarn", CheapRestTimeTable("15000")}});
  auto grey = [&g](const char* cell) { return g.State()["upgradePanel"][cell]["grey"].get<bool>(); };
  OpenUpgrades(g);
  EXPECT_FALSE(grey("sale"));
  EXPECT_FALSE(grey("restTime"));
  const std::pair<const char*, bool> golds[] = {{"14999", true}, {"15000", false}, {"15001", false}, {"0", true}, {"20000", false}};
  for (const auto& [gold, dimmed] : golds) {
    g.SetGold(gold);
    EXPECT_EQ(grey("sale"), dimmed) << gold;
    EXPECT_EQ(grey("restTime"), dimmed) << gold;
  }
  TapUpgrade(g, "restTime");  // 5 000 left: neither next step is affordable
  ASSERT_EQ(g.Gold(), "5000");
  EXPECT_TRUE(grey("sale")) << "dimmed by the other upgrade's purchase";
  EXPECT_TRUE(grey("restTime"));
  TapUpgrade(g, "sale");
  EXPECT_EQ(g.Gold(), "5000") << "a dimmed step is not bought";
  CloseUpgrades(g);
  g.SetGold("15000");  // while the view is closed
  OpenUpgrades(g);
  EXPECT_FALSE(grey("sale"));
  EXPECT_FALSE(grey("restTime"));
}

// A tap on a step the purse cannot pay answers as the quick buy does: the button shakes and
// comes back to its place, the refusal sounds, a toast says how much gold is missing, and
// nothing is charged or bought.
TEST(OthersData, AStepThePurseCannotPayShakesSoundsAndSaysWhatIsMissing) {
  GameSteps g("upgrades-refused");
  // Toasts queue: each check starts from none, so that it reads its own.
  auto noToast = [&g] {
    for (int i = 0; i < 100 && g.State()["toast"] != json{{"shown", nullptr}, {"queue", json::array()}}; ++i) g.Do("advance 0.2");
    ASSERT_TRUE(g.State()["toast"]["shown"].is_null()) << "the toasts never ended";
  };
  OpenUpgrades(g);
  for (const char* cell : {"sale", "restTime"}) {
    SCOPED_TRACE(cell);
    noToast();
    const BigInt price = *BigInt::Parse(g.State()["upgradePanel"][cell]["price"].get<std::string>());
    const BigInt gold = price - BigInt(1);
    g.SetGold(gold.ToString());
    auto* button = g.app().scene()->Find(std::string("upgradePanel/box/") + cell + "/buy");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 rest = button->localPosition;
    const double since = g.State()["time"];
    TapUpgrade(g, cell);
    auto s = g.State();
    EXPECT_TRUE(s["upgradePanel"][cell]["shaking"]);
    EXPECT_EQ(s["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "upgradeNeedGold", {NumberFormat::ToMString("1")}));
    bool denied = false;
    for (const auto& p : s["audio"]["recent"]) denied |= p["effect"] == "deny" && p["time"].get<double>() >= since;
    EXPECT_TRUE(denied) << s["audio"];
    EXPECT_EQ(g.Gold(), gold.ToString()) << "nothing charged";
    EXPECT_EQ(s["upgrades"]["saleLv"], 0);
    EXPECT_EQ(s["upgrades"]["restTimeLv"], 0);
    TapUpgrade(g, cell);  // again while it shakes
    g.Do("advance 0.5");
    EXPECT_FALSE(g.State()["upgradePanel"][cell]["shaking"]);
    EXPECT_EQ(button->localPosition, rest) << "back in its place";
  }
  // The amount missing in full: an empty purse misses the whole price.
  noToast();
  g.SetGold("0");
  TapUpgrade(g, "sale");
  const std::string price = g.State()["upgradePanel"]["sale"]["price"];
  EXPECT_EQ(g.State()["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "upgradeNeedGold", {NumberFormat::ToMString(price)}));
}

// At level 10 a tap on either upgrade is refused before anything is charged, whatever the gold.
TEST(OthersData, AtLevelTenTheButtonIsGreyAndATapChangesNothing) {
  struct Case {
    const char* cell;
    const char* level;  // its key in the upgrades' state
  };
  for (const Case& c : {Case{"sale", "saleLv"}, Case{"restTime", "restTimeLv"}}) {
    SCOPED_TRACE(c.cell);
    GameSteps g(std::string("upgrades-max-") + c.cell,
                {{"reduceDrillPrice", DiscountTable({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30})}, {"increaseRestTimeEarn", CheapRestTimeTable()}});
    OpenUpgrades(g);
    TapUpgrade(g, c.cell, 10);
    auto s = g.State();
    ASSERT_EQ(s["upgrades"][c.level], 10);
    if (std::string(c.cell) == "sale") EXPECT_EQ(s["upgrades"]["salePercent"], 30);
    EXPECT_EQ(s["upgradePanel"][c.cell]["button"], TextUnit::GetText(StringFileName::defaults, "maxLv"));
    EXPECT_TRUE(s["upgradePanel"][c.cell]["max"]);
    EXPECT_TRUE(s["upgradePanel"][c.cell]["grey"]) << "grey whatever the gold";
    const std::string gold = g.Gold();
    EXPECT_EQ(gold, "19000");
    TapUpgrade(g, c.cell);
    s = g.State();
    EXPECT_EQ(g.Gold(), gold) << "nothing charged";
    EXPECT_EQ(s["upgrades"][c.level], 10);
    g.SetGold("5000");  // a change of gold does not tint it white
    s = g.State();
    EXPECT_EQ(g.Gold(), "5000");
    EXPECT_TRUE(s["upgradePanel"][c.cell]["grey"]);
  }
}

TEST(OthersData, TheRestTimeStepRaisesTheOfflineCapAndARestartKeepsBothLevels) {
  GameSteps g("upgrades-rest", {{"increaseRestTimeEarn", CheapRestTimeTable()}, {"reduceDrillPrice", DiscountTable({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30})}});
  // The game runs on the cheap table while the expected values come from the source table, so the
  // two must agree on the caps and percentages and may differ in price.
  const json rest = SourceTable("increaseRestTimeEarn");
  EXPECT_EQ(OthersData::current->MaxRestTime(), rest[0]["maxRestTime"]);
  OpenUpgrades(g);
  // Two steps here and one on the other upgrade, so that levels swapped between the two stored
  // values would show after the restart.
  TapUpgrade(g, "restTime", 2);
  TapUpgrade(g, "sale");
  EXPECT_EQ(OthersData::current->MaxRestTime(), rest[2]["maxRestTime"]) << "the cap the offline reward reads";
  EXPECT_EQ(g.State()["upgradePanel"]["restTime"]["text"], Text("restTimeEarningUp", rest[2]["increasePercent"].get<int>()) + " Lv. 2");
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  auto s = g.State();
  EXPECT_EQ(s["upgrades"], (json{{"saleLv", 1}, {"salePercent", 3}, {"restTimeLv", 2}, {"maxRestTime", rest[2]["maxRestTime"]}}));
  // With 3 percent off, a discounted first purchase would show 970.
  EXPECT_EQ(StripButton(s, 1)["price"], "1000") << "the first purchase of a level is never discounted";
}

TEST(OthersData, AStoredLevelOutsideZeroToTenIsBroughtBackWhenLoaded) {
  GameSteps g("upgrades-repair");
  // One value above the range and one below it: 12 comes back as 10 and -3 as 0. The tables are
  // indexed by level, and neither stored value names a row in a table for levels 0 to 10.
  g.WriteStoredInt("othersale", 12);
  g.WriteStoredInt("otherrestTime", -3);
  // The stored values are read at launch, so the repair shows only after a restart.
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  auto s = g.State();
  EXPECT_EQ(s["upgrades"]["saleLv"], 10);
  // Checks that the percentage comes from the repaired level's row, not just that the level number
  // was corrected.
  EXPECT_EQ(s["upgrades"]["salePercent"], SourceTable("reduceDrillPrice")[10]["salePercent"]);
  EXPECT_EQ(s["upgrades"]["restTimeLv"], 0);
}

}  // namespace
