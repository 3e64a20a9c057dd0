// One level of the shop list: its kind of button, and purchases through it.
#include "support/ShopSteps.h"

#include "balance/DrillStaticData.h"
#include "drills/CurrencyData.h"
#include "engine/scene/Widgets.h"
#include "shop/DrillStoreCell.h"
#include "ui/VxLabel.h"
#include "shop/DrillStoreControl.h"
#include "shop/DrillStoreData.h"
#include "text/NumberFormat.h"

#include <vector>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::OpenShop;
using testing_support::ShopCell;
using testing_support::StripButton;

using Stat = DrillStoreCell::Stat;

// One cell is given levels 1 to 60 in turn for each highest level, so SetData has to overwrite
// whatever the level before left behind; a leftover shows up as a wrong text or a second active
// button.
TEST(DrillStoreCell, TheKindOfEveryCellFollowsTheHighestDrill) {
  GameSteps g("kinds");
  struct Case {
    int m;
    bool freeOffer;
    std::vector<Stat> first;  // levels 1, 2, …; every later level is not yet reached
  };
  const Stat G = Stat::gold, F = Stat::fairystone, A = Stat::adFree, X = Stat::notPurchaseMax;
  // The row with the free offer comes last because the loop never takes an offer back, and the
  // rows before it expect FreeDrillLv to be -1.
  const std::vector<Case> cases = {
      {1, false, {G}},
      {3, false, {G, X, X}},  // level 1 is gold although the rule gives it the lock
      {5, false, {G, F, F, X, X}},
      {8, true, {G, G, G, A, F, F, X, X}},
  };
  for (const Case& c : cases) {
    g.SetHighestDrillLevel(c.m);
    auto* panel = DrillStoreControl::current.get();
    if (c.freeOffer) panel->ShowFreeDrill();
    ASSERT_EQ(panel->FreeDrillLv, c.freeOffer ? 4 : -1);
    std::unique_ptr<DrillStoreCell> cell = panel->cellTemplate();
    for (int lv = 1; lv <= 60; ++lv) {
      cell->SetData(DrillStaticData::current->GetDrillData(lv));
      // Levels start at 1 and the list at 0. For m 5 the list covers levels 1 to 5, so level 5
      // reads entry 4, the lock, and levels 6 to 60 fall to notPurchase.
      Stat want = lv <= static_cast<int>(c.first.size()) ? c.first[static_cast<size_t>(lv - 1)] : Stat::notPurchase;
      ASSERT_EQ(cell->currentStat, want) << "m " << c.m << ", level " << lv;
      bool unknown = want == Stat::notPurchase;
      EXPECT_EQ(cell->DrillNameLabel->GetText() == "?????", unknown) << "m " << c.m << ", level " << lv;
      EXPECT_EQ(cell->DrillEarnLabel->GetText() == std::string("?????") + "/sec", unknown);
      EXPECT_EQ(cell->DrillImage->color.r, unknown ? 0.f : 1.f) << "a black silhouette until reached";
      int shown = 0;
      for (size_t i = 0; i < cell->BtnObjects.size(); ++i) shown += cell->BtnObjects[i]->activeSelf();
      EXPECT_EQ(shown, 1) << "exactly one button";
    }
  }
}

// The same figure as the field's gold-per-second label: a level-3 drill at work is all the
// field has, so the two must read alike, in the first stage and after a stage passes.
TEST(DrillStoreCell, TheEarningIsWhatTheDrillPaysASecondAtWorkInTheStageBeingDug) {
  GameSteps g("shop-earning");
  g.SetHighestDrillLevel(5);
  g.PutWorkingDrills({3});  // table earning 52
  OpenShop(g);
  for (bool passed : {false, true}) {
    SCOPED_TRACE(passed ? "the second stage (x1.1), passed with the list open" : "the first stage (x1)");
    if (passed) {
      g.PassStage();
      g.Do("frames 1");
    }
    auto s = g.State();
    EXPECT_EQ(ShopCell(s, 3)["earning"], s["field"]["goldPerSecond"]);
    // Ten seconds of income divided by ten gives the rate actually paid, put through NumberFormat
    // so that it can be compared with the cell's text.
    const BigInt before = g.GoldValue();
    g.Do("advance 10");
    EXPECT_EQ(NumberFormat::ToMString(((g.GoldValue() - before) / BigInt(10)).ToString()) + "/sec", ShopCell(s, 3)["earning"]);
  }
  // 52 × 2 × 1.1 is 114.4, shown without its fraction.
  EXPECT_EQ(ShopCell(g.State(), 3)["earning"], "114/sec");
  EXPECT_EQ(ShopCell(g.State(), 1)["earning"], "22/sec") << "2 × 10 × 1.1";
}

TEST(DrillStoreCell, AnOfferTakenOnTheStripCannotBeTakenAgainInTheShop) {
  GameSteps g("free-offer-once");
  g.SetHighestDrillLevel(8);
  (*DrillStoreData::current).FreeDrillTimeStamp->val(GameSteps::StampBeforeNextTick(30));
  g.Tick();
  OpenShop(g);
  g.ScrollShopTo(600);
  g.Do("frames 1");
  ASSERT_EQ(ShopCell(g.State(), 4)["kind"], "adFree");
  // The strip holds levels 2, 3 and 4 at this highest level, so index 2 is level 4. The shop cell
  // was filled while the offer stood, and the tap on its ad button below must find the offer
  // already used.
  g.PressQuickBuy(2);  // the strip's level-4 offer, under the panel
  ASSERT_EQ(Cell(g.State(), 0)["level"], 4);
  g.Do("tap shopPanel/box/list/content/cell3/ad");
  auto s = g.State();
  EXPECT_FALSE(Cell(s, 1).contains("level")) << "no second free drill";
  EXPECT_TRUE(s["board"]["queue"].empty());
  EXPECT_EQ(ShopCell(s, 4)["kind"], "gold");
}

TEST(DrillStoreCell, FairystoneBuysTheLevelsAboveTheGoldRangeAndCountsNothing) {
  GameSteps g("fairystone");
  g.SetHighestDrillLevel(5);
  OpenShop(g);
  auto s = g.State();
  ASSERT_EQ(ShopCell(s, 2)["kind"], "fairystone");
  EXPECT_TRUE(ShopCell(s, 2)["disabled"]) << "no fairystone yet";
  CurrencyData::current->Fairystone->AddValue(20);
  s = g.State();
  EXPECT_FALSE(ShopCell(s, 2)["disabled"]) << "the look follows the fairystone";
  // Read before the purchase so that the balance check below holds for whatever price the table
  // gives, as long as 20 covers it.
  int gemPrice = ShopCell(s, 2)["price"];
  g.Do("tap shopPanel/box/list/content/cell1/fairystone");
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 2);
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["currency"]["fairystone"], 20 - gemPrice);
  // A counted purchase would raise that level's next gold price and bring the multi-drill offer
  // closer, so paying in fairystone must leave all 60 counts and the multi-drill counter at zero.
  EXPECT_EQ(s["shop"]["purchaseCounts"], json(std::vector<int>(60, 0)));
  EXPECT_EQ(s["shop"]["multiDrill"]["count"], 0);
  EXPECT_EQ(StripButton(s, 1)["price"], "1000") << "gold prices stay where they were";
}

}  // namespace
