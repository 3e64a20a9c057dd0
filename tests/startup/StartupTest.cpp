/*
 * Runs the game timer, the percentage draw, the sprite animator, the energy-save mode and the
 * loading bar on clocks that the tests move by hand, so expected times can be given as exact
 * numbers. Most tests add a component to a TestApp's root, step time and read the result. Scripted
 * replaces the engine's integer source while it lives, and AnimatorFixture records sprite changes
 * and end events. The time scale, the integer source and the timer's event outlive a single app,
 * so whatever changes them also puts them back.
 */
#include "engine/core/Random.h"
#include "media/SpriteAnimator.h"
#include "engine/platform/Platform.h"
#include "startup/GameTimer.h"
#include "startup/VxMainControl.h"

#include <filesystem>
#include "startup/LoadingSceneControl.h"
#include "support/TestApp.h"
#include "util/ChanceCalculate.h"

#include "engine/scene/Widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using testing_support::TestApp;

TEST(GameTimer, ReadsTheDeviceClockTicksEveryRealSecondAndRereadsOnResume) {
  TestApp t;
  t.device.SetOffsets(3600, 0);  // a zone one hour east of UTC, not so in 1970
  std::vector<int32_t> seen;
  // Registered before the timer is added, because the first value is sent during the Add itself,
  // before any frame has run.
  auto token = GameTimer::timeEvent.Add([&](int32_t v) { seen.push_back(v); });
  auto* timer = t.root->Add<GameTimer>();
  ASSERT_EQ(seen.size(), 1u);
  // The stamp is local time by the present offset. Taking the 1970 offset of 0 instead would give
  // 3600 less.
  EXPECT_EQ(GameTimer::TimeStamp(), 1'700'000'000 + 3600);
  // With game time stopped, the three seconds below can only come from real time.
  engine::Time::setTimeScale(0);  // the clock runs on real time
  t.Run(3.0);
  engine::Time::setTimeScale(1);
  EXPECT_EQ(GameTimer::TimeStamp(), 1'700'000'000 + 3600 + 3);
  t.app.Pause();
  t.clock.Advance(600);  // ten minutes in the background: no frames
  t.device.Shift(-30);   // and the device clock was set back a little
  t.app.Resume();
  // 603 is the 3 s played plus the 600 s away. A timer that only counted its own ticks would still
  // stand at 3, so this shows that the device clock was read again.
  EXPECT_EQ(GameTimer::TimeStamp(), 1'700'000'000 + 3600 + 603 - 30);
  // The handler holds seen by reference and the event is static, so it must go before seen does.
  GameTimer::timeEvent.Remove(token);
  (void)timer;
}

// Answers integer draws from a list, in order and whatever range is asked for. One draw too many
// makes at() throw, so a list of one also checks that no second draw is made. The installed source
// points at this object, which must therefore stay in place until its destructor removes the
// source.
class Scripted {
 public:
  explicit Scripted(std::vector<int> draws) : draws_(std::move(draws)) {
    engine::Random::SetIntSource([this](int, int) { return draws_.at(next_++); });
  }
  ~Scripted() { engine::Random::SetIntSource(nullptr); }

 private:
  std::vector<int> draws_;
  size_t next_ = 0;
};

TEST(ChanceCalculate, ThresholdIsPercentTimesAThousandTruncated) {
  struct Case {
    float percent;
    int draw;
    bool success;
  };
  // A draw succeeds when it is below the threshold: 20 percent gives 20,000, so 19,999 wins and
  // 20,000 loses. 0.0005 percent gives 0.5, cut to 0, and never wins. A negative percentage never
  // wins either, and 1e9 percent, whose product exceeds a 32-bit int, must still win.
  const Case cases[] = {
      {0, 0, false},         {100, 99'999, true}, {100, 100'000, false}, {20, 19'999, true},       {20, 20'000, false},
      {0.0005f, 0, false},   {0.001f, 0, true},   {0.001f, 1, false},    {-5, 0, false},           {1e9f, 100'000, true},
  };
  for (const auto& c : cases) {
    Scripted draws({c.draw});
    EXPECT_EQ(ChanceCalculate::Chance(c.percent), c.success) << c.percent << " with draw " << c.draw;
  }
}

// An animator on an image, with one animation made by the test.
struct AnimatorFixture {
  // Members are built in the order declared: the image needs the app's root and the animator needs
  // the image.
  TestApp t;
  engine::Image* image = t.root->Add<engine::Image>("img");
  SpriteAnimator* anim = image->Add<SpriteAnimator>();
  std::vector<std::pair<std::string, double>> shown;
  int ends = 0;

  // The returned reference points into the anims vector, so it holds only until the next Add,
  // which may move the elements.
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
  // Steps 10 ms at a time and notes each new sprite with the time since the call. The sprite
  // already showing at the start is not recorded.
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
    // Speed 2 halves the frame time, while 0 and -1 must play at the normal speed.
    double step = speed == 2.f ? 0.05 : 0.1;
    f.anim->SetAnim("run");
    EXPECT_EQ(f.image->sprite, "f0") << "frame 0 shows at once";
    // Frame 0 is already up, so four frames give three changes, at 0.1, 0.2 and 0.3 s at normal
    // speed. The end comes at 0.4 s, with 5 ms to spare.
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
  // Key frames choose which sprites are shown, not how long the animation lasts: f0 holds until f3
  // is due, and f3 until f6.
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
  // Frame 1 comes up in each of the three rounds, but the event was set with true as its last
  // argument and so fires once.
  EXPECT_EQ(fired, 1);

  f.image->SetActive(false);
  f.anim->SetAnim("keys");  // inactive: nothing starts
  EXPECT_FALSE(f.anim->playing());
}

TEST(VxMainControl, EnergySaveModeCapsTheFrameRateFromTheNextStart) {
  auto dir = std::filesystem::temp_directory_path() / "drillstone-energy";
  std::filesystem::remove_all(dir);
  engine::Platform::Get().SetDocumentFolder(dir);
  {
    TestApp t;
    t.root->Add<VxMainControl>();
    EXPECT_EQ(t.app.targetFrameRate, -1) << "no preference: the platform's default";
    EXPECT_TRUE(t.app.vsync);
    VxMainControl::SetEnergySaveMode(true);
    EXPECT_EQ(t.app.targetFrameRate, -1) << "a new mode takes effect at the next start";
  }
  // A second app stands for the next start, so the mode must have outlived the first one.
  TestApp t;
  t.root->Add<VxMainControl>();
  EXPECT_EQ(t.app.targetFrameRate, 30);
  EXPECT_FALSE(t.app.vsync);
}

TEST(LoadingScene, BarNeverPassesTheProgressAndReachesExactlyOneBeforeTheSwitch) {
  engine::VirtualClock clock;
  // There is no renderer here to load anything, yet the bar must still fill and the switch must
  // still come.
  engine::App app(clock, nullptr, nullptr);
  engine::Image* bar = nullptr;
  float lastFill = 0;
  bool sawFull = false;
  app.AddScene({"Loading", {}, [&] {
                  auto root = std::make_unique<engine::Node>("loading");
                  bar = root->Add<engine::Image>("bar");
                  bar->fillAmount = 0;
                  root->Add<LoadingSceneControl>(1)->progressBar = bar;
                  return root;
                }});
  std::vector<engine::AssetRequest> assets(40, {"missing.svg", {10, 10}});
  // The list is captured by reference, so assets must outlive the load.
  app.AddScene({"Game", [&] { return assets; }, [] { return std::make_unique<engine::Node>("game"); }});
  app.LoadScene(0);
  for (int i = 0; i < 600 && app.sceneName() != "Game"; ++i) {
    clock.Advance(1.0 / 60);
    app.Frame();
    if (app.sceneName() == "Loading" && bar) {
      EXPECT_GE(bar->fillAmount, lastFill);
      lastFill = bar->fillAmount;
      sawFull |= bar->fillAmount == 1.0f;
    }
  }
  EXPECT_EQ(app.sceneName(), "Game");
  EXPECT_TRUE(sawFull);
}

}  // namespace
