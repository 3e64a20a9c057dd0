// The frame-rate readout.
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"
#include "ui/FrameUI.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameUI, ShowsTheAverageRateInItsColour) {
  struct Case {
    double fps;
    const char* text;
    engine::Color colour;
  };
  const Case cases[] = {{60, "60.00 FPS", {0, 1, 0}}, {20, "20.00 FPS", {1, 0.92f, 0.016f}}, {8, "8.00 FPS", {1, 0, 0}}};
  for (const auto& c : cases) {
    // A new app for each case keeps one rate out of the next average. Run rounds to whole frames:
    // 66 at 60 fps, 22 at 20 and 9 at 8.
    testing_support::TestApp t;
    auto* text = t.root->Add<engine::Text>("fps");
    t.root->Add<FrameUI>(text);
    t.Run(1.1, 1.0 / c.fps);
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(text->color, c.colour) << c.text;
  }
}

}  // namespace
