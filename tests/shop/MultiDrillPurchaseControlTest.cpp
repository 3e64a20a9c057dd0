// The multi-drill offer's advert: the drills on free cells, the rest queued.
#include "support/ShopSteps.h"

#include "engine/scene/Widgets.h"
#include "shop/MultiDrillPurchaseControl.h"

#include <vector>

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameSteps;

// The offer is opened directly, without the purchases that normally lead to it. Eight drills meet
// a board of four cells whose first is taken: cells 1 to 3 receive three boxed drills, and
// comparing the whole queue proves that exactly five more wait there.
TEST(MultiDrillPurchaseControl, TheMultiDrillAdvertPlacesTheDrillsAndQueuesTheRest) {
  GameSteps g("multi-drill-advert");
  g.PutDrills({1});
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

}  // namespace
