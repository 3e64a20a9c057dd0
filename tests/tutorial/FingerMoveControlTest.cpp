// The finger's timings: the circle shrinks from 15 to the asked size in 0.7 s, and the drag loop
// presses at the start, waits 0.2 s, moves to the end in 1.0 s, waits 0.2 s, lifts back at the
// start and waits 0.3 s before the next press.
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"
#include "tutorial/FingerMoveControl.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::TestApp;

struct FingerFixture {
  TestApp t;
  FingerMoveControl* finger = t.root->Add<FingerMoveControl>();
  engine::Image* drag = finger->Add<engine::Image>("drag");
  engine::Node* circle = finger->Add<engine::Node>("circle");
  engine::Node* mask = finger->Add<engine::Node>("mask");
  FingerFixture() {
    finger->FingerDrag = drag;
    finger->CircleTransform = circle;
    finger->MaskObject = mask;
    finger->FingerRelease = "release";
    finger->FingerClick = "click";
  }
  // The fingertip, where the drag finger points.
  Vec2 Tip() const { return drag->WorldPosition() - FingerMoveControl::kTipToCentre; }
};

TEST(FingerMoveControl, TheDragLoopKeepsItsTimingsAndTheCircleShrinksToItsSize) {
  FingerFixture f;
  const Vec2 from{100, 700}, to{300, 400};
  f.finger->DragFinger(from, to, {200, 550}, 10);
  f.t.Step(0);
  EXPECT_TRUE(f.mask->activeSelf());
  struct Moment {
    double at;  // seconds after the drag began
    const char* sprite;
    float progress;  // 0 at the start, 1 at the end
  };
  const Moment moments[] = {
      {0.1, "click", 0},    // pressed, still at the start
      {0.72, "click", 0.77f},  // on its way (out-quad: three quarters at half time)
      {1.25, "click", 1},   // arrived, holding
      {1.5, "release", 0},  // lifted back at the start
      {1.75, "click", 0},   // the next press
  };
  double now = 0;
  for (const Moment& m : moments) {
    while (now < m.at - 1e-9) {
      f.t.Step(0.01);
      now += 0.01;
    }
    SCOPED_TRACE(m.at);
    EXPECT_EQ(f.drag->sprite, m.sprite);
    // Each wait ends in the first frame past it: a frame of 0.01 s moves the finger 3 px.
    Vec2 want = from + (to - from) * m.progress;
    EXPECT_NEAR(f.Tip().x, want.x, 5);
    EXPECT_NEAR(f.Tip().y, want.y, 5);
    if (m.at >= 0.7) EXPECT_NEAR(f.circle->localScale.x, 10.f / FingerMoveControl::kCircleArtScale, 1e-3) << "the circle shrank to size 10 in 0.7 s";
  }

  f.finger->HideAll();
  const Vec2 stopped = f.drag->WorldPosition();
  f.t.Run(3, 0.05);
  EXPECT_FALSE(f.drag->activeSelf());
  EXPECT_FALSE(f.mask->activeSelf());
  EXPECT_EQ(f.drag->WorldPosition(), stopped) << "a stopped loop moves nothing any more";
}

}  // namespace
