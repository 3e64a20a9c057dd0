// A touch on a world object: one finger that lifts on the object's collider, not over the
// interface; a touch that lifts on nothing at all has its own event.
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"
#include "ui/TouchableObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;

struct World {
  testing_support::TestApp t;
  TouchableObject* target;
  int touched = 0, nothing = 0;

  World() {
    target = t.root->Add<TouchableObject>("target", Vec2{80, 80});
    target->localPosition = {100, 100};
    target->touchEvent = [this] { ++touched; };
    target->touchNullEvent = [this] { ++nothing; };
    auto* other = t.root->Add<TouchableObject>("other", Vec2{80, 80});
    other->localPosition = {300, 100};
    // An interface element drawn over the target's right half.
    auto* cover = t.root->Add<engine::Image>("cover", "", Vec2{40, 80});
    cover->localPosition = {130, 100};
    cover->raycastTarget = true;
    t.Step(1.0 / 60);
  }
  void Down(int finger, Vec2 p) {
    t.app.input.QueuePointerDown(finger, p);
    t.Step(1.0 / 60);
  }
  void Up(int finger, Vec2 p) {
    t.app.input.QueuePointerUp(finger, p);
    t.Step(1.0 / 60);
  }
};

TEST(TouchableObject, OnlyOneFingerLiftedOnTheColliderAwayFromTheInterfaceTouchesIt) {
  struct Case {
    const char* what;
    Vec2 at;
    bool secondFinger;
    int touched, nothing;
  };
  const Case cases[] = {
      {"on the object", {90, 100}, false, 1, 0},
      {"on nothing at all", {600, 600}, false, 0, 1},
      {"on another world object", {300, 100}, false, 0, 0},
      {"on the interface over the object", {140, 100}, false, 0, 0},
      {"on the object with a second finger down", {90, 100}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    if (c.secondFinger) w.Down(1, {600, 900});
    w.Down(0, c.at);
    EXPECT_EQ(w.touched + w.nothing, 0) << "nothing happens before the finger lifts";
    w.Up(0, c.at);
    EXPECT_EQ(w.touched, c.touched);
    EXPECT_EQ(w.nothing, c.nothing);
  }
}

}  // namespace
