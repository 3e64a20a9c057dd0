// Frame animations of sprites: frame times, key frames, frame events and the end action.
#include "engine/core/Time.h"
#include "engine/scene/Widgets.h"
#include "media/SpriteAnimator.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::TestApp;

// An animator on an image, with one animation made by the test.
struct AnimatorFixture {
  TestApp t;
  engine::Image* image = t.root->Add<engine::Image>("img");
  SpriteAnimator* anim = image->Add<SpriteAnimator>();
  std::vector<std::pair<std::string, double>> shown;
  int ends = 0;

  // The reference returned points into anims, so finish with it before adding another animation.
  SpriteAnimator::VxAnimation& Add(std::string key, int sprites, float frameRate, bool loop) {
    SpriteAnimator::VxAnimation a;
    a.key = std::move(key);
    for (int i = 0; i < sprites; ++i) a.sprites.push_back("f" + std::to_string(i));
    a.frameRate = frameRate;
    a.loop = loop;
    a.animEndEvent = [this] { ++ends; };
    anim->anims.push_back(std::move(a));
    return anim->anims.back();
  }
  // Records changes of sprite, with the time since the call. The sprite already showing is taken
  // as the starting point, so a four-frame run gives three entries. Adding 0.5 rounds the number
  // of steps, so a product a hair below a whole number does not lose one.
  void Watch(double seconds) {
    double t0 = engine::Time::time();
    std::string last = image->sprite;
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) {
      t.Step(0.01);
      if (image->sprite != last) shown.emplace_back(image->sprite, engine::Time::time() - t0);
      last = image->sprite;
    }
  }
};

TEST(SpriteAnimator, FramesShowOnTheirTimesAndTheEndActionRunsAfterTheLast) {
  for (float speed : {1.f, 2.f, 0.f, -1.f}) {
    AnimatorFixture f;
    f.Add("run", 4, 0.1f, false);
    f.anim->AnimationSpeed = speed;
    // Speed 2 halves the frame time to 0.05 s; 0 and -1 are expected to play at the normal 0.1 s.
    double step = speed == 2.f ? 0.05 : 0.1;
    f.anim->SetAnim("run");
    EXPECT_EQ(f.image->sprite, "f0") << "frame 0 shows at once";
    // Covers four full frame times, not three: the last sprite appears at the third, but the end
    // action waits until its own time has passed.
    f.Watch(step * 4 + 0.005);
    ASSERT_EQ(f.shown.size(), 3u) << speed;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.shown[i].second, step * (i + 1), 1e-6) << speed;
    EXPECT_EQ(f.ends, 1) << speed;
    EXPECT_EQ(f.image->sprite, "f3");
    EXPECT_FALSE(f.anim->playing());
  }
}

TEST(SpriteAnimator, KeyFramesUnknownKeysAndPlayOnceEvents) {
  AnimatorFixture f;
  auto& a = f.Add("first", 2, 0.1f, true);
  (void)a;
  auto& k = f.Add("keys", 7, 0.1f, false);
  // Of the seven sprites just 0, 3 and 6 are shown, and f3 stays up through frames 4 and 5. The
  // frames passed over still take their time, so the end comes after 0.7 s.
  k.keyframe = {0, 3, 6};
  int fired = 0;
  f.anim->SetFrameEvent("first", 1, [&] { ++fired; }, true);

  f.anim->SetAnim("keys");
  f.Watch(0.705);
  ASSERT_EQ(f.shown.size(), 2u);
  EXPECT_EQ(f.shown[0].first, "f3");
  EXPECT_EQ(f.shown[1].first, "f6");
  EXPECT_EQ(f.ends, 1) << "the end comes after seven frame durations";

  f.anim->SetAnim("no such key");  // plays the first animation
  EXPECT_EQ(f.anim->currentAnimKey, "no such key");
  f.Watch(0.605);                  // three rounds of the two-frame loop
  // Frame 1 comes round three times, but the event was set to play once.
  EXPECT_EQ(fired, 1);

  f.image->SetActive(false);
  f.anim->SetAnim("keys");  // inactive: nothing starts
  EXPECT_FALSE(f.anim->playing());
}

}  // namespace
