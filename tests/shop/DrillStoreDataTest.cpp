// The shop data: the free-drill and gold-box timers, the multi-drill count, and the gold
// purchase that charges only for a drill the board took.
#include "support/ShopSteps.h"

#include "shop/DrillStoreData.h"
#include "shop/MultiDrillPurchaseControl.h"
#include "text/TextUnit.h"

#include <vector>

namespace {

using testing_support::Cell;
using testing_support::GameSteps;
using testing_support::OpenShop;
using testing_support::PurchaseCount;
using testing_support::StripButton;
using testing_support::StripLevels;

TEST(DrillStoreData, TheFreeDrillIsOfferedThirtySecondsAfterTheLastOne) {
  GameSteps g("free-offer");
  g.SetHighestDrillLevel(7);
  (*DrillStoreData::current).FreeDrillTimeStamp->val(GameSteps::StampBeforeNextTick(40));
  // Forty seconds are more than the wait, so only the highest level can hold the offer back here.
  g.Tick();
  EXPECT_EQ(g.State()["shop"]["freeDrillLv"], -1) << "below level 8 no free drill is offered";

  g.SetHighestDrillLevel(8);
  (*DrillStoreData::current).FreeDrillTimeStamp->val(GameSteps::StampBeforeNextTick(29));
  // The stamp puts this tick at 29 seconds and the next at 30, which pins the limit to the second.
  g.Tick();
  EXPECT_EQ(g.State()["shop"]["freeDrillLv"], -1);
  g.Tick();  // 30 s
  auto s = g.State();
  ASSERT_EQ(s["shop"]["freeDrillLv"], 4);
  EXPECT_TRUE(s["shopPanel"]["badge"]);
  EXPECT_EQ(StripLevels(s), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(StripButton(s, 4)["free"]);
  EXPECT_EQ(s["quickBuy"]["shown"], 4) << "the strip scrolls to the offer";
  // With no gold, a button that sells for gold would be dimmed, so an enabled one shows that the
  // offer is judged without a price.
  g.SetGold("0");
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
  // No time is advanced after the network returns: the tap must be granted although the button was
  // last seen disabled.
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_EQ(Cell(s, 0)["level"], 4) << "granted in the same frame as the tap";
  EXPECT_TRUE(Cell(s, 0)["boxed"]);
  EXPECT_EQ(s["shop"]["freeDrillLv"], -1);
  EXPECT_FALSE(s["shopPanel"]["badge"]);
  EXPECT_FALSE(StripButton(s, 4)["free"]);
  EXPECT_EQ(s["shop"]["freeDrillTime"], GameTimer::TimeStamp());
  EXPECT_EQ(PurchaseCount(g.State(), 4), 0) << "a free drill is no purchase";
  EXPECT_EQ(s["shop"]["multiDrill"]["count"], 0);
  g.Tick();
  EXPECT_EQ(g.State()["shop"]["freeDrillLv"], -1);
}

TEST(DrillStoreData, TheGoldBoxComesEveryEightMinutesFromPlayerLevelThree) {
  GameSteps g("gold-box");
  g.SetPlayerLevel(2);
  (*DrillStoreData::current).FreeGoldTimestamp->val(GameSteps::StampBeforeNextTick(5000));
  g.Tick();
  EXPECT_FALSE(g.State()["shop"]["goldBox"]) << "never below player level 3";

  g.SetPlayerLevel(3);
  (*DrillStoreData::current).FreeGoldTimestamp->val(GameSteps::StampBeforeNextTick(479));
  // 479 seconds have passed at this tick and 480 at the next one, where the box falls due.
  g.Tick();
  EXPECT_FALSE(g.State()["shop"]["goldBox"]);
  g.Tick();
  auto s = g.State();
  ASSERT_TRUE(s["shop"]["goldBox"]);
  EXPECT_EQ(s["shop"]["freeGoldTime"], GameTimer::TimeStamp()) << "the timer starts again";

  // The next boxed drill takes it (here one bought in the shop); a tap opens its reward.
  g.Do("advance 5");
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  s = g.State();
  EXPECT_TRUE(Cell(s, 0)["goldBox"]);
  EXPECT_FALSE(s["shop"]["goldBox"]) << "used up by the box";
  // Five seconds were advanced since the box fell due, so this stamp differs from the one checked
  // above and cannot be left over from it.
  EXPECT_EQ(s["shop"]["freeGoldTime"], GameTimer::TimeStamp()) << "the timer starts again when a box takes it";
  CloseShop(g);
  g.Do("advance 1");
  g.Do("tap " + g.CellPoint(0));
  s = g.State();
  EXPECT_TRUE(s["goldBoxPanel"]["open"]);
  EXPECT_EQ(s["goldBoxPanel"]["gold"], "12000") << "1,200 × the level-1 earning of 10";
}

TEST(DrillStoreData, TenCountedGoldPurchasesOpenTheMultiDrillOffer) {
  GameSteps g("multi-drill");
  g.SetHighestDrillLevel(20);
  DrillStoreData& store = (*DrillStoreData::current);
  auto* offer = MultiDrillPurchaseControl::current.get();
  auto counter = [&] { return store.PurchaseCountForMultiDrill->val(); };

  // The tenth counted purchase decides the offer: its level and a count by that level alone.
  for (auto [tenth, count] : {std::pair{16, 2}, std::pair{15, 4}, std::pair{14, 8}, std::pair{13, 16}}) {
    // Four rounds open four offers but a window allows three, so the count of offers is cleared
    // each time.
    store.MultyDrillGetCount->val(0);
    // Levels 13 to 16, which are m − 7 to m − 4, are the ones that count; nine purchases spread
    // over them leave the counter one short of an offer.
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
  // Thirty purchases make exactly three offers, since each tenth one opens an offer and sets the
  // counter back to 0. The window's allowance is then used up.
  for (int i = 0; i < 30; ++i) store.AddPurchaseCountForMultiDrill(16);
  EXPECT_EQ(store.MultyDrillGetCount->val(), 3);
  offer->HideUI();
  g.Do("advance 0.4");
  for (int i = 0; i < 4; ++i) store.AddPurchaseCountForMultiDrill(16);
  EXPECT_EQ(counter(), 0);
  // Starting from 5 tells a counter that is kept from one that is cleared when the window ends:
  // the purchase afterwards makes it 6, where a cleared one would give 1.
  store.PurchaseCountForMultiDrill->val(5);
  store.MultyDrillGetTime->val(GameSteps::StampBeforeNextTick(86400));
  // This tick falls at exactly 86,400 seconds and the next at 86,401, the first one beyond the
  // limit.
  g.Tick();
  EXPECT_EQ(store.MultyDrillGetCount->val(), 3) << "not yet at exactly 86,400 s";
  g.Tick();
  EXPECT_EQ(store.MultyDrillGetCount->val(), 0);
  EXPECT_EQ(store.MultyDrillGetTime->val(), GameTimer::TimeStamp()) << "the window restarts at the check";
  store.AddPurchaseCountForMultiDrill(14);
  EXPECT_EQ(counter(), 6);

  // A real purchase on the strip counts too (the strip shows its highest level, 16).
  g.SetGold("1000000000000");
  g.Do("tap bottombar/buy");
  EXPECT_EQ(PurchaseCount(g.State(), 16), 1);
  EXPECT_EQ(counter(), 7);
}

TEST(DrillStoreData, AFullBoardRefusesAPurchaseWithoutCharging) {
  GameSteps g("full-board");
  for (int i = 0; i < 4; ++i) g.Do("tap bottombar/buy");
  auto s = g.State();
  // The first drill costs its base price; after n purchases the next costs n × 1.17 × 1,000. The
  // four come to 8,020, taken from a starting 20,000.
  ASSERT_EQ(s["currency"]["gold"], "11980");  // 1,000 + 1,170 + 2,340 + 3,510
  // The fifth would cost 4,680 and the gold covers it, so the refusal comes from the four occupied
  // cells and not from the price.
  g.Do("tap bottombar/buy");
  s = g.State();
  EXPECT_EQ(s["currency"]["gold"], "11980");
  EXPECT_EQ(PurchaseCount(g.State(), 1), 4);
  EXPECT_EQ(s["toast"]["shown"], TextUnit::GetText(StringFileName::defaults, "noDrillRot"));
  OpenShop(g);
  g.Do("tap shopPanel/box/list/content/cell0/gold");
  EXPECT_EQ(g.Gold(), "11980");
  EXPECT_EQ(PurchaseCount(g.State(), 1), 4);
}

TEST(DrillStoreData, TheGoldPriceTakesOffTheDiscountItsSourceGives) {
  // This has to run before GameSteps sets up the game, because it checks DrillPrice while no shop
  // data exists to give a discount.
  EXPECT_EQ(DrillStoreData::DrillPrice(BigInt(1000), 1).ToString(), "1170") << "no shop data: no discount";
  GameSteps g("discount-source");
  DrillStoreData::current->DrillSalePercentSource = [] { return 10; };
  // 1,000 × 1.17 is 1,170, and 10 percent less is 1,053.
  EXPECT_EQ(DrillStoreData::DrillPrice(BigInt(1000), 1).ToString(), "1053");
  EXPECT_EQ(DrillStoreData::DrillPrice(BigInt(1000), 0).ToString(), "1000") << "the first purchase is never discounted";
}

}  // namespace
