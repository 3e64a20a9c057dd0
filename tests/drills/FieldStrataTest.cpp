// The field's art follows the depth: the surface in the first stages, then strata that look
// deeper and deeper. A passed stage and the next launch both show the stage's stratum.
#include "support/GameSteps.h"

#include "balance/StageStaticData.h"
#include "drills/FieldStrata.h"
#include "engine/core/Assets.h"
#include "engine/scene/Widgets.h"
#include "engine/sdl/SdlRenderer.h"
#include "ui/Layout.h"

#include <filesystem>
#include <vector>

namespace {

using testing_support::GameSteps;

// The mean brightness (0 … 255) of the field as drawn.
double FieldBrightness(GameSteps& g) {
  // The frame has to be drawn first, since the brightness is taken from the renderer's pixels and
  // not from the scene's state.
  g.Do("draw");
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  EXPECT_TRUE(g.host().renderer()->ReadPixels(px, w, h));
  const engine::Rect f = layout::kField;
  double sum = 0;
  long n = 0;
  // Only the field's rows are read, across the full width, and they are clipped to the picture's
  // height so that the index stays inside the buffer.
  for (int y = static_cast<int>(f.y); y < static_cast<int>(f.y + f.h) && y < h; ++y) {
    for (int x = 0; x < w; ++x, ++n) {
      uint32_t p = px[static_cast<size_t>(y) * w + x];
      // Red, green and blue sit at bits 16, 8 and 0. The luminance weights add up to 1, so a white
      // pixel gives 255 and the mean stays within 0 to 255.
      sum += 0.2126 * ((p >> 16) & 255) + 0.7152 * ((p >> 8) & 255) + 0.0722 * (p & 255);
    }
  }
  // With no pixels read the answer is 0 rather than a division by zero.
  return n ? sum / static_cast<double>(n) : 0;
}

TEST(FieldStrata, ALaterStageLooksDeeper) {
  GameSteps g("strata-depth");
  g.SetPlayerLevel(4);
  g.PutWorkingDrills({3, 4});
  // Both starting values lie outside the real range, so stage 1 passes the two comparisons and
  // merely sets the mark for the next stage.
  double before = 1e9;
  int stratum = -1;
  for (int stage : {1, 5, 10, 23, 37}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    g.SetStage(stage);
    // Celebration panels are closed before the drawing, so that they cannot add to the measured
    // brightness.
    g.CloseCelebrations();
    auto art = g.State()["fieldArt"];
    EXPECT_GT(art["stratum"].get<int>(), stratum) << "a later stage, a deeper stratum";
    stratum = art["stratum"];
    double now = FieldBrightness(g);
    EXPECT_LT(now, before) << "the field darkens as it goes down";
    before = now;
  }
  // The loop ends at stage 37, which lies in stratum 8.
  EXPECT_EQ(g.State()["fieldArt"]["art"], "art/stratum_8.svg");
}

TEST(FieldStrata, APassedStageAndTheNextLaunchShowTheStagesStratum) {
  GameSteps g("strata-pass");
  EXPECT_EQ(g.State()["fieldArt"]["art"], "surface");
  EXPECT_TRUE(g.app().scene()->Find("field/view/scroll/sky")->activeSelf());
  // Stage 3 still belongs to the surface, so the single pass to stage 4 crosses the boundary.
  g.SetStage(3);
  g.PassStage();  // stage 4: the first stratum below the surface
  g.Do("frames 1");
  auto s = g.State();
  ASSERT_EQ(s["stage"]["stage"], 4);
  EXPECT_EQ(s["fieldArt"]["stratum"], 1);
  EXPECT_FALSE(g.app().scene()->Find("field/view/scroll/sky")->activeSelf()) << "no sky underground";
  for (int i = 0; i < 4; ++i) {
    auto* layer = static_cast<engine::Image*>(g.app().scene()->Find("field/view/scroll/layer" + std::to_string(i)));
    EXPECT_EQ(layer->sprite, "art/stratum_1.svg") << "the scrolling ground is the stratum's soil, layer " << i;
  }
  // After a full quit and restart the stratum can only come from the stored stage, not from what
  // the scene last showed.
  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  s = g.State();
  EXPECT_EQ(s["fieldArt"]["stratum"], 1) << "the next launch starts at the stored stage's depth";
  EXPECT_FALSE(s["effects"]["background"]["sky"].get<bool>()) << "a launch underground shows no sky";
}

TEST(FieldStrata, EveryStageOfTheTableHasItsArt) {
  GameSteps g("strata-art");
  const int last = StageStaticData::current->LastStage();
  // Stratum 0 is the surface, so stage 1 may start there.
  int before = 0;
  for (int stage = 1; stage <= last; ++stage) {
    int n = FieldStrata::StratumOf(stage);
    // Equal strata are allowed, because neighbouring stages may share one; only a step back up
    // fails.
    ASSERT_GE(n, before) << "stage " << stage << " looks less deep than the one before";
    ASSERT_LE(n, FieldStrata::kStrata);
    // The surface has no stratum sprite to look for, so the file check starts at stratum 1.
    if (n > 0) ASSERT_TRUE(std::filesystem::exists(engine::assets::Path(FieldStrata::Sprite(n)))) << FieldStrata::Sprite(n);
    before = n;
  }
  EXPECT_EQ(before, FieldStrata::kStrata) << "the deepest stratum is reached";
}

}  // namespace
