// The drill shop played headless: the quick-buy strip, the shop panel, the free-drill offer,
// the gold box, the multi-drill offer and the purchase refusals.
#include "ShopGame.h"

#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "board/MergeBaseCell.h"
#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/CurrencyData.h"
#include "drills/LvData.h"
#include "engine/scene/Widgets.h"
#include "shop/DrillBuyBtn.h"
#include "shop/DrillBuyControl.h"
#include "shop/DrillStoreCell.h"
#include "shop/DrillStoreControl.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "text/TextUnit.h"
#include "ui/VxLabel.h"
#include "values/BigInt.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using shop_testing::ShopGame;
using Stat = DrillStoreCell::Stat;

// The helpers below look things up in a State() snapshot, which later steps do not update; take a
// new one after each Do. Here `c` counts from zero and must be an existing cell, as the lookup
// does not check the range. An empty cell has no "level" field, which is how the tests recognise
// one.
json Cell(const json& s, int c) { return s["board"]["cells"][static_cast<size_t>(c)]; }

std::vector<int> StripLevels(const json& s) {
  std::vector<int> out;
  for (const auto& b : s["quickBuy"]["buttons"]) out.push_back(b["level"]);
  return out;
}

// Copies, so that a missing one reads as empty fields instead of stopping the run.
json StripButton(const json& s, int lv) {
  // Searched by level and not by position, because the levels on the strip shift as the highest
  // drill rises.
  for (const auto& b : s["quickBuy"]["buttons"]) {
    if (b["level"] == lv) return b;
  }
  ADD_FAILURE() << "no quick-buy button of level " << lv;
  return json::object();
}

// Finds only cells the list currently has on screen. For a level further down, set the scroll
// position and run a frame first.
json ShopCell(const json& s, int lv) {
  for (const auto& c : s["shopPanel"]["cells"]) {
    if (c["level"] == lv) return c;
  }
  ADD_FAILURE() << "no shop cell of level " << lv << " on screen";
  return json::object();
}

// An ASSERT in a helper leaves only the helper: the calling test carries on after the failure is
// recorded.
void OpenShop(ShopGame& g) {
  g.Do("tap bottombar/shop");
  g.Do("advance 0.6");  // the list fills 0.3 s after the panel opens
  ASSERT_TRUE(g.State()["shopPanel"]["open"]);
}

void CloseShop(ShopGame& g) {
  g.Do("tap shopPanel/box/close");
  g.Do("advance 0.5");
  ASSERT_FALSE(g.State()["shopPanel"]["open"]);
}

TEST(Shop, ANewPlayerBuysMergesPutsToWorkAndShops) {
  ShopGame g("new-player");
  g.Do("tap bottombar/buy");
  g.Do("tap bottombar/buy");
  auto s = g.State();
  // A new game starts with 20,000 gold: 20,000 − 1,000 − 1,170 = 17,830.
  EXPECT_EQ(s["currency"]["gold"], "17830") << "1,000 for the first, 1,170 for the second";
  EXPECT_EQ(Cell(s, 0)["level"], 1);
  EXPECT_EQ(Cell(s, 1)["level"], 1);
  EXPECT_FALSE(Cell(s, 1)["boxed"]) << "quick-buy drills come without a box";
  EXPECT_EQ(g.Count(1), 2);
  EXPECT_EQ(StripButton(s, 1)["price"], "2340");

  g.Do("drag board/cell1 board/cell0");
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 2);
  EXPECT_EQ(s["board"]["maxDrillLevel"], 2);
  EXPECT_TRUE(s["maxDrillPanel"]["open"]);
  EXPECT_EQ(s["maxDrillPanel"]["level"], 2);
  EXPECT_TRUE(s["maxDrillPanel"]["spiral"]);
  EXPECT_FALSE(s["maxDrillPanel"]["closeButton"]);
  g.Do("advance 1.3");  // the spiral closes in 1.25 s
  s = g.State();
  EXPECT_FALSE(s["maxDrillPanel"]["spiral"]);
  ASSERT_TRUE(s["maxDrillPanel"]["closeButton"]);
  g.Do("tap maxDrillPanel/box/close");
  g.Do("advance 0.5");
  EXPECT_FALSE(g.State()["maxDrillPanel"]["open"]);

  g.Do("drag board/cell0 field");
  s = g.State();
  ASSERT_EQ(s["field"]["inUse"], 1);
  BigInt before = BigInt::FromString(s["currency"]["gold"].get<std::string>());
  g.Do("advance 3");
  EXPECT_GT(BigInt::FromString(g.Gold()), before) << "the level-2 drill earns";

  OpenShop(g);
  s = g.State();
  EXPECT_EQ(s["shopPanel"]["cellCount"], 60);
  EXPECT_EQ(ShopCell(s, 1)["kind"], "gold");
  EXPECT_EQ(ShopCell(s, 2)["kind"], "notPurchaseMax");
  EXPECT_EQ(ShopCell(s, 3)["kind"], "notPurchase");
  EXPECT_EQ(ShopCell(s, 3)["name"], "?????");
  EXPECT_EQ(ShopCell(s, 1)["price"], "2340");

  // A purchase in the shop raises the strip's price of the same level...
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  // The list's cells count from zero, so cell0 sells level 1. The drill lands on board cell 1
  // because the one working in the field still holds cell 0.
  s = g.State();
  EXPECT_EQ(g.Count(1), 3);
  EXPECT_TRUE(Cell(s, 1)["boxed"]) << "shop drills come in a box";
  EXPECT_EQ(ShopCell(s, 1)["price"], "3510");
  EXPECT_EQ(StripButton(s, 1)["price"], "3510");
  CloseShop(g);

  // ...and a purchase on the strip the shop's.
  g.Do("tap bottombar/buy");
  EXPECT_EQ(g.Count(1), 4);
  OpenShop(g);
  EXPECT_EQ(ShopCell(g.State(), 1)["price"], "4680");
}

TEST(Shop, TheKindOfEveryCellFollowsTheHighestDrill) {
  ShopGame g("kinds");
  struct Case {
    int m;
    bool freeOffer;
    std::vector<Stat> first;  // levels 1, 2, …; every later level is not yet reached
  };
  const Stat G = Stat::gold, F = Stat::fairystone, A = Stat::adFree, X = Stat::notPurchaseMax;
  const std::vector<Case> cases = {
      {1, false, {G}},
      {3, false, {G, X, X}},  // level 1 is gold although the rule gives it the lock
      {5, false, {G, F, F, X, X}},
      {8, true, {G, G, G, A, F, F, X, X}},
  };
  // One game runs through the cases with the highest level rising. The free offer comes last, so
  // no earlier case sees its adFree cell.
  for (const Case& c : cases) {
    g.SetMax(c.m);
    auto* panel = DrillStoreControl::current.get();
    if (c.freeOffer) panel->ShowFreeDrill();
    ASSERT_EQ(panel->FreeDrillLv, c.freeOffer ? 4 : -1);
    // A single cell made from the template is fed all 60 levels, which also covers levels the list
    // has not scrolled to. Reusing it proves that SetData overwrites what the previous level left
    // behind.
    std::unique_ptr<DrillStoreCell> cell = panel->cellTemplate();
    for (int lv = 1; lv <= 60; ++lv) {
      cell->SetData(DrillStaticData::current->GetDrillData(lv));
      // For m 5 the list gives levels 1 to 5, and levels 6 to 60 fall through to notPurchase.
      Stat want = lv <= static_cast<int>(c.first.size()) ? c.first[static_cast<size_t>(lv - 1)] : Stat::notPurchase;
      ASSERT_EQ(cell->currentStat, want) << "m " << c.m << ", level " << lv;
      bool unknown = want == Stat::notPurchase;
      // Comparing with `unknown` checks both directions: the name is hidden for unreached levels
      // and shown for the others.
      EXPECT_EQ(cell->DrillNameLabel->GetText() == "?????", unknown) << "m " << c.m << ", level " << lv;
      EXPECT_EQ(cell->DrillEarnLabel->GetText() == std::string("?????") + "/sec", unknown);
      EXPECT_EQ(cell->DrillImage->color.r, unknown ? 0.f : 1.f) << "a black silhouette until reached";
      int shown = 0;
      for (size_t i = 0; i < cell->BtnObjects.size(); ++i) shown += cell->BtnObjects[i]->activeSelf();
      EXPECT_EQ(shown, 1) << "exactly one button";
    }
  }
}

TEST(Shop, TheListOpensNearTheHighestDrillAndShowsTheDiscount) {
  ShopGame g("scroll");
  for (auto [m, position] : {std::pair{8, 0.f}, std::pair{20, 1920.f}}) {
    g.SetMax(m);
    OpenShop(g);
    EXPECT_EQ(g.State()["shopPanel"]["scroll"], position) << "m " << m;
    CloseShop(g);
  }
  // The discount source is static and would leak into later tests, so it is taken back right after
  // the snapshot, before the checks.
  FormulaData::DrillSalePercentSource = [] { return 15; };
  OpenShop(g);
  auto s = g.State();
  FormulaData::DrillSalePercentSource = nullptr;
  for (const auto& c : s["shopPanel"]["cells"]) EXPECT_EQ(c["sale"], "15% off");
}

TEST(Shop, TheFreeDrillIsOfferedThirtySecondsAfterTheLastOne) {
  ShopGame g("free-offer");
  g.SetMax(7);
  // Forty seconds is more than the wait needs, so the highest level alone holds the offer back.
  g.store().FreeDrillTimeStamp->val(ShopGame::StampBeforeNextTick(40));
  g.Tick();
  EXPECT_EQ(g.State()["shop"]["freeDrillLv"], -1) << "below level 8 no free drill is offered";

  g.SetMax(8);
  // The first tick sees 29 s and the second 30 s, which pins the limit: exactly 30 s is enough.
  g.store().FreeDrillTimeStamp->val(ShopGame::StampBeforeNextTick(29));
  g.Tick();
  EXPECT_EQ(g.State()["shop"]["freeDrillLv"], -1);
  g.Tick();  // 30 s
  auto s = g.State();
  ASSERT_EQ(s["shop"]["freeDrillLv"], 4);
  EXPECT_TRUE(s["shopPanel"]["badge"]);
  EXPECT_EQ(StripLevels(s), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(StripButton(s, 4)["free"]);
  EXPECT_EQ(s["quickBuy"]["shown"], 4) << "the strip scrolls to the offer";
  CurrencyData::current->Gold->SetValue(int64_t{0});
  g.Do("frames 1");
  EXPECT_FALSE(StripButton(g.State(), 4)["disabled"]) << "lack of gold does not dim the offer";

  // Offline the advert does nothing: the button looks disabled and a tap grants nothing.
  engine::Platform::Get().ForceNetwork(false);
  g.Do("advance 1.1");
  EXPECT_TRUE(StripButton(g.State(), 4)["disabled"]);
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_FALSE(Cell(s, 0).contains("level"));
  EXPECT_EQ(s["shop"]["freeDrillLv"], 4) << "the offer stays";

  engine::Platform::Get().ForceNetwork(true);
  // The strip's buy tap acts on the level being shown, which is 4 since the strip scrolled to the
  // offer.
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 4) << "granted in the same frame as the tap";
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["shop"]["freeDrillLv"], -1);
  EXPECT_FALSE(s["shopPanel"]["badge"]);
  EXPECT_FALSE(StripButton(s, 4)["free"]);
  // The wait restarts when the drill is taken, so the tick that follows sees one second and offers
  // nothing.
  EXPECT_EQ(s["shop"]["freeDrillTime"], GameTimer::TimeStamp());
  EXPECT_EQ(g.Count(4), 0) << "a free drill is no purchase";
  EXPECT_EQ(s["shop"]["multiDrill"]["count"], 0);
  g.Tick();
  EXPECT_EQ(g.State()["shop"]["freeDrillLv"], -1);
}

TEST(Shop, TheFreeDrillTakenInTheShopWaitsInTheQueueOfAFullBoard) {
  ShopGame g("free-offer-full");
  g.SetMax(8);
  // A new game's board has four cells. With all of them filled, the free drill can only go to the
  // queue.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(MergeControl::current->NewMergeObejct(1, false));
  g.store().FreeDrillTimeStamp->val(ShopGame::StampBeforeNextTick(30));
  g.Tick();
  OpenShop(g);
  // Both ShopCell and the tap need level 4 on screen, and the list opens at position 0 for m 8.
  DrillStoreControl::current->scroller->SetScrollPosition(600);  // level 4 into view
  g.Do("frames 1");
  ASSERT_EQ(ShopCell(g.State(), 4)["kind"], "adFree");
  g.Do("tap shopPanel/box/list/content/cell3/ad");
  auto s = g.State();
  EXPECT_EQ(s["board"]["queue"], json::array({4}));
  EXPECT_EQ(s["shop"]["freeDrillLv"], -1);
  EXPECT_FALSE(s["shopPanel"]["badge"]);
  EXPECT_EQ(ShopCell(s, 4)["kind"], "gold") << "the cell sells for gold again";
  EXPECT_FALSE(StripButton(s, 4)["free"]);
}

TEST(Shop, AnOfferTakenOnTheStripCannotBeTakenAgainInTheShop) {
  ShopGame g("free-offer-once");
  g.SetMax(8);
  g.store().FreeDrillTimeStamp->val(ShopGame::StampBeforeNextTick(30));
  g.Tick();
  OpenShop(g);
  DrillStoreControl::current->scroller->SetScrollPosition(600);
  g.Do("frames 1");
  ASSERT_EQ(ShopCell(g.State(), 4)["kind"], "adFree");
  // Called directly because the open panel covers the strip. At m 8 the strip holds levels 2, 3
  // and 4, so index 2 is level 4.
  DrillBuyControl::current->buyBtns[2]->BuyBtnClicked();  // the strip's level-4 offer, under the panel
  ASSERT_EQ(Cell(g.State(), 0)["level"], 4);
  g.Do("tap shopPanel/box/list/content/cell3/ad");
  auto s = g.State();
  // The first free drill went to cell 0, so a second would appear on cell 1, or else in the queue
  // checked next.
  EXPECT_FALSE(Cell(s, 1).contains("level")) << "no second free drill";
  EXPECT_TRUE(s["board"]["queue"].empty());
  EXPECT_EQ(ShopCell(s, 4)["kind"], "gold");
}

TEST(Shop, TheGoldBoxComesEveryEightMinutesFromPlayerLevelThree) {
  ShopGame g("gold-box");
  LvData::current->Lv->val(2);
  // Far beyond the 480 s wait, so the player level alone keeps the box away.
  g.store().FreeGoldTimestamp->val(ShopGame::StampBeforeNextTick(5000));
  g.Tick();
  EXPECT_FALSE(g.State()["shop"]["goldBox"]) << "never below player level 3";

  LvData::current->Lv->val(3);
  // The first tick sees 479 s and grants nothing; the second sees 480 s, the full eight minutes.
  g.store().FreeGoldTimestamp->val(ShopGame::StampBeforeNextTick(479));
  g.Tick();
  EXPECT_FALSE(g.State()["shop"]["goldBox"]);
  g.Tick();
  auto s = g.State();
  ASSERT_TRUE(s["shop"]["goldBox"]);
  EXPECT_EQ(s["shop"]["freeGoldTime"], GameTimer::TimeStamp()) << "the timer starts again";

  g.Do("advance 5");
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  s = g.State();
  EXPECT_FALSE(Cell(s, 0)["goldBox"]) << "no gold box until its reward exists: it would open into nothing";
  EXPECT_TRUE(s["shop"]["goldBox"]) << "the gold box still waits";
}

TEST(Shop, TenCountedGoldPurchasesOpenTheMultiDrillOffer) {
  ShopGame g("multi-drill");
  g.SetMax(20);
  DrillStoreData& store = g.store();
  auto* offer = MultiDrillPurchaseControl::current.get();
  auto counter = [&] { return store.PurchaseCountForMultiDrill->val(); };

  // The tenth counted purchase decides the offer: its level and a count by that level alone.
  for (auto [tenth, count] : {std::pair{16, 2}, std::pair{15, 4}, std::pair{14, 8}, std::pair{13, 16}}) {
    // Each round uses up one of the window's three offers. Without this reset the fourth round
    // would find the limit reached and open nothing.
    store.MultyDrillGetCount->val(0);
    // Nine purchases cycle through 13, 14, 15 and 16 and leave the counter one short. The mix is
    // the same in every round, so a different result can only come from the tenth.
    for (int i = 0; i < 9; ++i) store.AddPurchaseCountForMultiDrill(13 + i % 4);
    store.AddPurchaseCountForMultiDrill(17);  // m − 3 and m − 8 do not count
    store.AddPurchaseCountForMultiDrill(12);
    ASSERT_EQ(counter(), 9);
    ASSERT_FALSE(offer->NowThisPanelShow);
    store.AddPurchaseCountForMultiDrill(tenth);
    EXPECT_TRUE(offer->NowThisPanelShow);
    EXPECT_EQ(offer->drillLv, tenth);
    EXPECT_EQ(offer->extraCount, count);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(store.MultyDrillGetCount->val(), 1);
    offer->HideUI();
    g.Do("advance 0.4");
  }

  // Three offers a window; then purchases leave the counter alone until the window ends,
  // more than 24 hours after it began, and the counter goes on from where it stood.
  store.MultyDrillGetCount->val(0);
  // Thirty purchases are three full tens. The later offers count towards the limit although the
  // panel of the first has not been closed.
  for (int i = 0; i < 30; ++i) store.AddPurchaseCountForMultiDrill(16);
  EXPECT_EQ(store.MultyDrillGetCount->val(), 3);
  offer->HideUI();
  g.Do("advance 0.4");
  for (int i = 0; i < 4; ++i) store.AddPurchaseCountForMultiDrill(16);
  EXPECT_EQ(counter(), 0);
  // Set by hand so that the end of the window can be told apart from a reset of the counter: after
  // it one more purchase has to give 6, not 1.
  store.PurchaseCountForMultiDrill->val(5);
  // The first tick sees exactly 86,400 s and keeps the window; the second sees 86,401 s and ends
  // it.
  store.MultyDrillGetTime->val(ShopGame::StampBeforeNextTick(86400));
  g.Tick();
  EXPECT_EQ(store.MultyDrillGetCount->val(), 3) << "not yet at exactly 86,400 s";
  g.Tick();
  EXPECT_EQ(store.MultyDrillGetCount->val(), 0);
  EXPECT_EQ(store.MultyDrillGetTime->val(), GameTimer::TimeStamp()) << "the window restarts at the check";
  store.AddPurchaseCountForMultiDrill(14);
  EXPECT_EQ(counter(), 6);

  // A real purchase on the strip counts too (the strip shows its highest level, 16).
  CurrencyData::current->Gold->SetValue(BigInt::FromString("1000000000000"));
  g.Do("tap bottombar/buy");
  EXPECT_EQ(g.Count(16), 1);
  EXPECT_EQ(counter(), 7);
}

TEST(Shop, TheMultiDrillAdvertPlacesTheDrillsAndQueuesTheRest) {
  ShopGame g("multi-drill-advert");
  ASSERT_TRUE(MergeControl::current->NewMergeObejct(1, false));
  // Cell 0 is taken, so of the eight drills three fit on cells 1 to 3 and five are left for the
  // queue.
  MultiDrillPurchaseControl::current->Show(12, 8);
  g.Do("advance 0.4");
  auto s = g.State();
  EXPECT_EQ(s["multiDrillPanel"]["text"], "x8");
  EXPECT_EQ(MultiDrillPurchaseControl::current->DrillImage->sprite, "art/drill_12.svg");
  g.Do("tap multiDrillPanel/box/ad");
  s = g.State();
  EXPECT_FALSE(s["multiDrillPanel"]["open"]);
  for (int c = 1; c < 4; ++c) {
    EXPECT_EQ(Cell(s, c)["level"], 12);
    EXPECT_TRUE(Cell(s, c)["boxed"]);
  }
  EXPECT_EQ(s["board"]["queue"], json::array({12, 12, 12, 12, 12}));
}

TEST(Shop, FairystoneBuysTheLevelsAboveTheGoldRangeAndCountsNothing) {
  ShopGame g("fairystone");
  g.SetMax(5);
  OpenShop(g);
  auto s = g.State();
  ASSERT_EQ(ShopCell(s, 2)["kind"], "fairystone");
  EXPECT_TRUE(ShopCell(s, 2)["disabled"]) << "no fairystone yet";
  // The price is read from the cell and not fixed here; 20 only has to cover it for the tap to
  // succeed.
  CurrencyData::current->Fairystone->AddValue(20);
  s = g.State();
  EXPECT_FALSE(ShopCell(s, 2)["disabled"]) << "the look follows the fairystone";
  int gemPrice = ShopCell(s, 2)["price"];
  // cell1 is level 2, the first level that m 5 sells for fairystone.
  g.Do("tap shopPanel/box/list/content/cell1/fairystone");
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 2);
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["currency"]["fairystone"], 20 - gemPrice);
  // The whole array is compared, so a count raised at a wrong level would show as well.
  EXPECT_EQ(s["shop"]["purchaseCounts"], json(std::vector<int>(60, 0)));
  EXPECT_EQ(s["shop"]["multiDrill"]["count"], 0);
  EXPECT_EQ(StripButton(s, 1)["price"], "1000") << "gold prices stay where they were";
}

TEST(Shop, AFullBoardRefusesAPurchaseWithoutCharging) {
  ShopGame g("full-board");
  for (int i = 0; i < 4; ++i) g.Do("tap bottombar/buy");
  auto s = g.State();
  ASSERT_EQ(s["currency"]["gold"], "11980");  // 1,000 + 1,170 + 2,340 + 3,510
  // The fifth drill would cost 4,680, which the purse could pay; the refusal therefore comes from
  // the full board alone.
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_EQ(s["currency"]["gold"], "11980");
  EXPECT_EQ(g.Count(1), 4);
  EXPECT_EQ(s["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
  // The shop panel buys by a different button, so the same refusal is checked there too.
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  EXPECT_EQ(g.Gold(), "11980");
  EXPECT_EQ(g.Count(1), 4);
}

TEST(Shop, NotEnoughGoldDimsAButtonThatStillTakesTheTapAndRefuses) {
  ShopGame g("no-gold");
  // One short of the first price of 1,000; the 1,000 set further down is the exact limit.
  CurrencyData::current->Gold->SetValue(int64_t{999});
  g.Do("frames 1");
  ASSERT_TRUE(StripButton(g.State(), 1)["disabled"]);
  g.Do("tap bottombar/buy");
  auto s = g.State();
  EXPECT_EQ(s["currency"]["gold"], "999");
  EXPECT_FALSE(Cell(s, 0).contains("level"));
  CurrencyData::current->Gold->SetValue(int64_t{1000});
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_EQ(s["currency"]["gold"], "0") << "exactly enough gold buys";
  EXPECT_EQ(Cell(s, 0)["level"], 1);
  EXPECT_TRUE(StripButton(s, 1)["disabled"]);
}

TEST(Shop, TheStripGrowsButNeverShrinks) {
  // Rows 10 and 13 with unusual lower box levels, so that the wanted range shrinks and jumps.
  json drills = shop_testing::SourceTable("drillData");
  // Rows count from zero: index 9 is level 10 and index 12 is level 13. In the checks below the
  // strip starts at this value once that level is the highest.
  drills[9]["boxOpenMin"] = 5;
  drills[12]["boxOpenMin"] = 3;
  ShopGame g("strip", {{"drillData", drills}});
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{1})) << "an empty range still gives one button";
  EXPECT_FALSE(g.State()["quickBuy"]["topArrow"]);
  EXPECT_FALSE(g.State()["quickBuy"]["bottomArrow"]);
  g.SetMax(6);
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{1, 2}));
  g.SetMax(9);
  auto s = g.State();
  // The upper end follows m − 4 here: 2 for m 6, 5 for m 9, 6 for m 10 and 9 for m 13.
  EXPECT_EQ(StripLevels(s), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(s["quickBuy"]["snapping"]);
  EXPECT_EQ(s["quickBuy"]["shown"], 5);
  EXPECT_FALSE(s["quickBuy"]["topArrow"]) << "at the top: nothing above";
  EXPECT_TRUE(s["quickBuy"]["bottomArrow"]);
  g.SetMax(10);  // wants 5 … 6: the list keeps its three buttons, the surplus shows the next level
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{5, 6, 7}));
  g.SetMax(13);  // wants 3 … 9: four more at once
  EXPECT_EQ(StripLevels(g.State()), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));

  // The arrows page through it.
  g.Do("tap bottombar/buyDown");
  g.Do("advance 0.3");
  s = g.State();
  EXPECT_EQ(s["quickBuy"]["shown"], 8);
  EXPECT_TRUE(s["quickBuy"]["topArrow"]);
  g.Do("tap bottombar/buyUp");
  g.Do("advance 0.3");
  EXPECT_EQ(g.State()["quickBuy"]["shown"], 9);
}

TEST(Shop, TheStripShowsANewDiscountAtOnceAndTheCountsAreSaved) {
  ShopGame g("discount");
  g.Do("tap bottombar/buy");
  ASSERT_EQ(StripButton(g.State(), 1)["price"], "1170");
  FormulaData::DrillSalePercentSource = [] { return 10; };
  DrillBuyControl::current->RefreshPrices();
  // 1,170 less 10% is 1,053.
  EXPECT_EQ(StripButton(g.State(), 1)["price"], "1053");
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  EXPECT_EQ(g.Count(1), 1) << "counts are saved";
  // The discount source is static and survives the restart. With the count lost, the price would
  // be 900, 10% off the first price of 1,000, so 1,053 confirms the saved count a second time.
  EXPECT_EQ(StripButton(g.State(), 1)["price"], "1053");
  // Lifted only now because the check after the restart still needs it; later tests must see full
  // prices.
  FormulaData::DrillSalePercentSource = nullptr;
}

}  // namespace
