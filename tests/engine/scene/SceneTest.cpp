/*
 * Drives a whole app frame by frame and checks what its nodes, behaviours and tweens did. Pointer
 * tests queue input, step a frame and read the order of events from a log shared by the Probe
 * nodes. Lifecycle tests do the same with the calls of Counter and Caller, across hiding,
 * destruction and a change of scene. Tween tests step the clock to chosen moments and compare
 * positions, scales and callback times. The text test needs no app: it draws a label straight into
 * a renderer whose character widths can be worked out by hand.
 */
#include "engine/scene/App.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/Widgets.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace engine;

using Fixture = testing_support::TestApp;

// Records every pointer event it receives.
class Probe : public Image {
 public:
  // All probes of a test write into one log, so it shows the order of events across nodes as well
  // as within one.
  Probe(std::string name, std::vector<std::string>* log, Vec2 pos) : Image(std::move(name), {}, {100, 100}), log_(log) {
    localPosition = pos;
  }
  bool takeDrag = true;
  bool takeDrop = true;
  bool OnPointerDown(PointerEvent&) override { return Note("down"); }
  bool OnPointerUp(PointerEvent&) override { return Note("up"); }
  bool OnPointerClick(PointerEvent&) override { return Note("click"); }
  // The && keeps a refused drag out of the log: only what the probe accepts is noted.
  bool OnBeginDrag(PointerEvent&) override { return takeDrag && Note("begin"); }
  void OnDrag(PointerEvent&) override { Note("drag"); }
  void OnEndDrag(PointerEvent&) override { Note("end"); }
  bool OnDrop(PointerEvent&) override { return takeDrop && Note("drop"); }

 private:
  // Returns true so that a handler can note an event and accept it in one expression.
  bool Note(const char* what) {
    log_->push_back(name() + ":" + what);
    return true;
  }
  std::vector<std::string>* log_;
};

TEST(Pointer, DragArrivesAsPressBeginDragDragDropEnd) {
  Fixture f;
  std::vector<std::string> log;
  f.root->Add<Probe>("a", &log, Vec2{100, 100});
  f.root->Add<Probe>("b", &log, Vec2{400, 100});
  f.app.input.QueuePointerDown(0, {100, 100});
  f.Step(0.016);
  // A move of 150 units is enough to begin a drag, and the same move also arrives as the first
  // drag event.
  f.app.input.QueuePointerMove(0, {250, 100});
  f.Step(0.016);
  f.app.input.QueuePointerMove(0, {400, 100});
  // Queued with the move, so one frame has to handle both in order: the second drag, the release,
  // the drop on the node beneath, and last the end for the node that was dragged. No click follows
  // a drag.
  f.app.input.QueuePointerUp(0, {400, 100});
  f.Step(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin", "a:drag", "a:drag", "a:up", "b:drop", "a:end"}));
}

TEST(Pointer, PressAndReleaseWithoutDragIsAClick) {
  Fixture f;
  std::vector<std::string> log;
  f.root->Add<Probe>("a", &log, Vec2{100, 100});
  f.app.input.QueuePointerDown(0, {100, 100});
  // About 4.5 units from the press, close enough to remain a click rather than begin a drag.
  f.app.input.QueuePointerUp(0, {104, 102});
  f.Step(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
}

TEST(Pointer, HiddenNodesAndClosedSubtreesCatchNothing) {
  struct Case {
    const char* what;
    // Gets the upper probe; its parent is the group, so a case can act on the node or on the
    // subtree around it.
    void (*setup)(Node* top);
  };
  const Case cases[] = {
      {"hidden node", [](Node* top) { top->SetActive(false); }},
      {"hidden parent", [](Node* top) { top->parent()->SetActive(false); }},
      {"subtree does not block", [](Node* top) { top->parent()->blocksRaycasts = false; }},
      {"its raycaster is off", [](Node* top) {
         top->parent()->raycaster = true;
         top->parent()->raycasterOn = false;
       }},
  };
  for (const auto& c : cases) {
    Fixture f;
    std::vector<std::string> log;
    f.root->Add<Probe>("under", &log, Vec2{100, 100});
    Node* group = f.root->Add<Node>("group");
    // Same place as "under" but later in the tree, so it lies on top and would take the press if
    // the setup changed nothing.
    Node* top = group->Add<Probe>("top", &log, Vec2{100, 100});
    c.setup(top);
    f.app.input.QueuePointerDown(0, {100, 100});
    f.app.input.QueuePointerUp(0, {100, 100});
    f.Step(0.016);
    // Stops here on an empty log, as reading log[0] would then be undefined.
    ASSERT_FALSE(log.empty()) << c.what;
    EXPECT_EQ(log[0], "under:down") << c.what;
  }
}

// A raycaster switched off silences the interface of its subtree only: world objects there, and
// a raycaster of its own further down (the board under a switched-off screen), still catch.
TEST(Pointer, AnOffRaycasterLetsWorldObjectsAndNestedRaycastersCatch) {
  struct Case {
    const char* what;
    bool topIsInterface, nestedRaycaster;
    const char* expected;
  };
  const Case cases[] = {
      {"an interface element", true, false, "under:down"},
      {"a world object", false, false, "top:down"},
      {"under a raycaster that is on", true, true, "top:down"},
  };
  for (const auto& c : cases) {
    Fixture f;
    std::vector<std::string> log;
    f.root->raycaster = true;
    // The root's own raycaster is off in each case, so a press reaches "top" only if it is a world
    // object or the group has a raycaster of its own.
    f.root->raycasterOn = false;
    auto* under = f.root->Add<Probe>("under", &log, Vec2{100, 100});
    // A world object, so it still catches under the switched-off root and shows where the press
    // went when "top" let it through.
    under->isInterface = false;
    Node* group = f.root->Add<Node>("group");
    group->raycaster = c.nestedRaycaster;
    Node* top = group->Add<Probe>("top", &log, Vec2{100, 100});
    top->isInterface = c.topIsInterface;
    f.app.input.QueuePointerDown(0, {100, 100});
    f.Step(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{c.expected})) << c.what;
  }
}

TEST(Pointer, TopmostNodeInDrawOrderTakesThePress) {
  Fixture f;
  std::vector<std::string> log;
  auto* first = f.root->Add<Probe>("first", &log, Vec2{100, 100});
  f.root->Add<Probe>("second", &log, Vec2{100, 100});
  first->sortingLayer = 5;  // lifted above the later sibling
  f.app.input.QueuePointerDown(0, {100, 100});
  f.Step(0.016);
  // One entry only: the node that takes the press keeps it from the one beneath.
  EXPECT_EQ(log, (std::vector<std::string>{"first:down"}));
}

// Counts its calls and runs an endless routine, which therefore stops only when something outside
// ends it.
class Counter : public Behaviour {
 public:
  using Behaviour::Behaviour;
  int starts = 0, updates = 0, ticks = 0;
  void Start() override {
    ++starts;
    StartRoutine(Tick());
  }
  void Update() override { ++updates; }
  Routine Tick() {
    for (;;) {
      co_await WaitForSeconds(0.1);
      ++ticks;
    }
  }
};

TEST(Lifecycle, RoutinesEndWhenTheirOwnerIsDestroyedOrHidden) {
  Fixture f;
  auto* a = f.root->Add<Counter>("a");
  auto* b = f.root->Add<Counter>("b");
  for (int i = 0; i < 6; ++i) f.Step(0.05);
  EXPECT_EQ(a->starts, 1);
  // Start runs in the first of the six frames, so the routine has five more, 0.25 seconds: room
  // for two waits of 0.1 and not a third.
  EXPECT_EQ(a->ticks, 2);
  a->Destroy();
  // Hiding must end the routine just as destruction does. `b` still exists afterwards and may be
  // read; `a` is gone after the step and may not.
  b->SetActive(false);
  f.Step(0.05);
  EXPECT_EQ(f.app.scheduler.RoutineCount(), 0u);
  EXPECT_EQ(f.root->Find("a"), nullptr);
  int updates = b->updates;
  f.Step(0.05);
  EXPECT_EQ(b->updates, updates);
}

// Writes its Start, Update and LateUpdate calls into a shared log; each may be left out.
class Caller : public Behaviour {
 public:
  // The two flags choose which calls are the class's own; the others go to the base, so one class
  // can stand for behaviours of each kind.
  Caller(std::string name, std::vector<std::string>* log, bool update, bool lateUpdate)
      : Behaviour(std::move(name)), log_(log), update_(update), lateUpdate_(lateUpdate) {}
  std::function<void()> onUpdate;
  void Start() override { log_->push_back(name() + ".start"); }
  void Update() override {
    if (!update_) return Behaviour::Update();  // as a behaviour without one of its own
    log_->push_back(name() + ".update");
    // The function is taken out before it is called, so it runs once, and may set a new onUpdate
    // without destroying itself while it runs.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override {
    if (!lateUpdate_) return Behaviour::LateUpdate();
    log_->push_back(name() + ".late");
  }

 private:
  std::vector<std::string>* log_;
  bool update_, lateUpdate_;
};

TEST(Lifecycle, EachFrameCallsTheUpdatesInTheOrderTheBehavioursWereMade) {
  Fixture f;
  std::vector<std::string> log;
  auto* a = f.root->Add<Caller>("a", &log, true, false);
  f.root->Add<Caller>("b", &log, false, false);
  f.root->Add<Caller>("c", &log, false, true);
  auto* d = f.root->Add<Caller>("d", &log, true, true);
  // Hidden before its first frame, so it isn't started until it is shown.
  d->SetActive(false);
  using Log = std::vector<std::string>;
  f.Step(0.016);
  // The phases run one after the other over all behaviours: every start, then every update, then
  // every late update.
  EXPECT_EQ(log, (Log{"a.start", "b.start", "c.start", "a.update", "c.late"}));
  for (int frame = 0; frame < 2; ++frame) {
    log.clear();
    f.Step(0.016);
    EXPECT_EQ(log, (Log{"a.update", "c.late"})) << "frame " << frame + 2;
  }
  // One made in an Update joins the next frame; one shown again starts and takes its place.
  a->onUpdate = [&] { f.root->Add<Caller>("e", &log, true, true); };
  log.clear();
  f.Step(0.016);
  // "e" exists by the end of this frame but has no entry in it, not even a start or a late update.
  EXPECT_EQ(log, (Log{"a.update", "c.late"}));
  d->SetActive(true);
  log.clear();
  f.Step(0.016);
  // The order goes by when each was made, not shown: "d" spent four frames hidden and starts
  // together with "e", yet comes before it in each phase.
  EXPECT_EQ(log, (Log{"d.start", "e.start", "a.update", "d.update", "e.update", "c.late", "d.late", "e.late"}));
  d->SetActive(false);
  log.clear();
  f.Step(0.016);
  EXPECT_EQ(log, (Log{"a.update", "e.update", "c.late", "e.late"}));
}

// Deleting the parent takes the child along, so the child's own queued request must come to
// nothing.
TEST(Lifecycle, AParentAndItsChildDestroyedInOneFrameAreDeletedOnce) {
  Fixture f;
  Node* parent = f.root->Add<Node>("parent");
  Node* child = parent->Add<Counter>("child");
  parent->Destroy();  // queued first: deleting it deletes the child, queued after it
  child->Destroy();
  f.Step(0.016);
  EXPECT_EQ(f.root->ChildCount(), 0u);
}

TEST(Lifecycle, AKeptNodeOutlivesSceneChangesWithItsRoutinesUntilItIsDestroyed) {
  Fixture f;
  auto* kept = f.root->Add<Counter>("kept");
  f.app.KeepAcrossScenes(kept);
  f.app.KeepAcrossScenes(f.root);  // the root is the scene itself: refused
  EXPECT_TRUE(f.app.IsKeptAcrossScenes(kept));
  // Keeping a node takes it out of the scene's tree, so a search from the root no longer finds it.
  EXPECT_EQ(f.root->Find("kept"), nullptr);
  // From here the test goes by `kept` alone, since the scene it was added to is replaced.
  f.app.LoadScene(0);  // a fresh copy of the scene
  for (int i = 0; i < 6; ++i) f.Step(0.05);
  // Started once, though a scene was loaded between its making and its first frame; its two ticks
  // show that its routine ran on.
  EXPECT_EQ(kept->starts, 1);
  EXPECT_EQ(kept->ticks, 2);
  kept->Destroy();
  f.Step(0.05);
  EXPECT_FALSE(f.app.IsKeptAcrossScenes(kept));
  EXPECT_EQ(f.app.scheduler.RoutineCount(), 0u);
}

TEST(Tween, SequenceStepsLandOnTheirTimesAndCallbacksFireOnce) {
  Fixture f;
  Node* n = f.root->Add<Node>("n");
  std::vector<std::pair<std::string, double>> fired;
  // Makes a callback that records its label and the time it ran. The label is captured by value
  // because the parameter is gone by then; `fired` is captured by reference.
  auto note = [&](const char* what) { return [&, what] { fired.emplace_back(what, Time::time()); }; };
  double t0 = Time::time();
  auto s = Sequence::Make();
  // Append places a step after what is there, Insert at a time from the start: down over 0 to 0.3,
  // scale over 0.1 to 0.3, back up over 0.3 to 0.6. Both callbacks therefore fall at 0.6.
  s.Append(tweens::LocalMoveY(n, -100, 0.3).SetEase(Ease::Linear))
      .Insert(0.1, tweens::Scale(n, Vec2{1.1f, 0.9f}, 0.2).SetEase(Ease::Linear))
      .Append(tweens::LocalMoveY(n, 0, 0.3).SetEase(Ease::Linear))
      .InsertCallback(0.6, note("cb"))
      .AppendCallback(note("last"));
  s.OnComplete(note("done"));
  f.Step(0.15);
  // At 0.15 the move is halfway, at -50. The scale has had 0.05 of its 0.2 seconds, a quarter, so
  // x is 1 + 0.25 * 0.1 = 1.025.
  EXPECT_NEAR(n->localPosition.y, -50, 0.01);
  EXPECT_NEAR(n->localScale.x, 1.025, 0.001);
  f.Step(0.15);
  EXPECT_NEAR(n->localPosition.y, -100, 0.01);
  EXPECT_NEAR(n->localScale.x, 1.1, 0.001);
  f.Step(0.15);
  EXPECT_NEAR(n->localPosition.y, -50, 0.01);
  // Runs on to 0.95, well past the end, so a callback that fired twice would show in the count of
  // three.
  for (int i = 0; i < 10; ++i) f.Step(0.05);
  EXPECT_NEAR(n->localPosition.y, 0, 0.001);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].first, "cb");
  EXPECT_NEAR(fired[0].second - t0, 0.6, 1e-6);
  EXPECT_EQ(fired[1].first, "last");
  EXPECT_EQ(fired[2].first, "done");
  EXPECT_FALSE(s.IsActive());
}

TEST(Tween, KilledWithItsNodeAndIgnoresTimeScaleWhenIndependent) {
  Fixture f;
  Node* n = f.root->Add<Node>("n");
  Node* m = f.root->Add<Node>("m");
  auto t = tweens::LocalMoveX(n, 100, 1.0);
  // SetUpdate(true) puts this tween on real time: it reaches 50 in half a second while the game
  // clock stands still.
  auto u = tweens::LocalMoveX(m, 100, 1.0).SetEase(Ease::Linear).SetUpdate(true);
  Time::setTimeScale(0);
  f.Step(0.5);
  EXPECT_NEAR(m->localPosition.x, 50, 0.01);
  EXPECT_EQ(n->localPosition.x, 0);
  n->Destroy();
  f.Step(0.5);
  // No game time ever passed for this tween, so it can't have ended by running out; it went with
  // its node.
  EXPECT_FALSE(t.IsActive());
  Time::setTimeScale(1);
}

// A sequence's callbacks are written for the nodes its steps move: when one of them is
// destroyed (a scene that goes, for one), the whole sequence goes with it and no later
// callback runs on what is gone.
TEST(Tween, ASequenceGoesWithANodeItMovesAndRunsNoCallbackAfterIt) {
  Fixture f;
  Node* n = f.root->Add<Node>("n");
  int calls = 0;
  auto s = Sequence::Make();
  s.Append(tweens::LocalMoveY(n, -100, 0.3)).InsertCallback(0.6, [&calls] { ++calls; });
  f.Step(0.1);
  n->Destroy();
  // Runs to 1.1 seconds, past the 0.6 at which the callback would have been due.
  for (int i = 0; i < 10; ++i) f.Step(0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(s.IsActive());
}

// A sequence built once and played again (as the drills' ticks and the coins are) runs every
// step and callback again, each step from where its node is when the step starts.
TEST(Tween, ASequencePlayedAgainRunsEveryStepAgainFromWhereItsNodeIs) {
  struct Case {
    const char* what;
    double playedBefore;  // seconds of the first play before it is played again
  };
  const Case cases[] = {{"long after it ended", 1.0}, {"halfway", 0.1}, {"in the frame it ended", 0.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    Node* n = f.root->Add<Node>("n");
    int calls = 0;
    auto s = Sequence::Make();
    s.Append(tweens::LocalMoveX(n, 100, 0.2).SetEase(Ease::Linear)).AppendCallback([&calls] { ++calls; });
    // The small margin keeps rounding in the sum of 0.05s from adding a frame: 0.1 takes two steps
    // and 0.2 takes four.
    for (double t = 0; t < c.playedBefore - 1e-9; t += 0.05) f.Step(0.05);
    // The first play may or may not have reached its callback, depending on the case, so the
    // replay is counted from here.
    const int callsBefore = calls;
    // Moved by hand so that the two possible starts differ: halfway from 50 to 100 is 75, while a
    // replay from the first start at 0 would show 50.
    n->localPosition.x = 50;
    s.Restart();
    f.Step(0.1);
    EXPECT_NEAR(n->localPosition.x, 75, 0.01);
    EXPECT_EQ(calls, callsBefore);
    // Brings the replay to 0.3 seconds, past its end at 0.2, so the callback must have run exactly
    // once more.
    for (int i = 0; i < 4; ++i) f.Step(0.05);
    EXPECT_NEAR(n->localPosition.x, 100, 0.001);
    EXPECT_EQ(calls, callsBefore + 1);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST(Tween, ShakeComesBackToWhereItStarted) {
  Fixture f;
  Node* n = f.root->Add<Node>("n");
  n->localPosition = {10, 20};
  tweens::ShakePosition(n, 0.4, {20, 0}, 30, 90, false, true);
  bool moved = false;
  // 30 frames are half a second, longer than the 0.4 of the shake.
  for (int i = 0; i < 30; ++i) {
    f.Step(1.0 / 60);
    moved |= n->localPosition != Vec2{10, 20};
  }
  EXPECT_TRUE(moved);
  // Compared exactly: the node must be put back where it was, not merely near it. `moved` rules
  // out a shake that did nothing.
  EXPECT_EQ(n->localPosition, (Vec2{10, 20}));
}

}  // namespace

// A back end whose font is monospaced: every character is half the font size wide, drawn at
// whole pixels of a 2× output.
struct MonoRenderer : Renderer {
  // The size of each text drawn, in the order of the calls.
  std::vector<float> drawnSizes;
  void Begin(Color) override {}
  void SetClip(const Rect*) override {}
  void DrawImage(const ImageDraw&) override {}
  void DrawText(const TextDraw& t) override { drawnSizes.push_back(t.fontSize); }
  Vec2 MeasureText(std::string_view text, std::string_view, float size) override {
    // Rounds to half a unit, one pixel at an output scale of 2: 21.6 measures as 21.5. Width thus
    // grows in steps, and a fit worked out by simple proportion may be slightly off.
    float px = std::round(size * 2) / 2;
    return {static_cast<float>(text.size()) * px * 0.5f, px};
  }
  void End() override {}
  bool Preload(std::string_view, Vec2) override { return true; }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }
  float OutputScale() const override { return 2; }
};

TEST(Text, FitShrinksALineUntilItFitsItsBoxAndNeverGrowsIt) {
  struct Case {
    const char* what;
    std::string text;
    bool fit, wrap;
    float scale;
    // Equal bounds demand that exact size. For the long text, nine characters at half the size
    // each fill 100 units at 100 / 9 / 0.5, about 22.2, and 21.5 leaves room for rounding down to
    // whole pixels.
    float shownAtMost, shownAtLeast;  // in the node's own units
  };
  const Case cases[] = {
      {"a long amount shrinks", "123.456ab", true, false, 1, 100.f / 9 / 0.5f, 21.5f},
      {"a short one keeps its size", "999", true, false, 1, 32, 32},
      {"a wrapped text keeps its size", "123.456ab", true, true, 1, 32, 32},
      {"without fit it overflows", "123.456ab", false, false, 1, 32, 32},
      {"a scaled label shrinks alike", "123.456ab", true, false, 0.5f, 100.f / 9 / 0.5f, 21.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonoRenderer r;
    Text t("t", c.text, 32);
    t.size = {100, 40};
    t.fit = c.fit;
    t.wrap = c.wrap;
    DrawContext ctx;
    // At half scale the box is 50 wide and the text must come out near 11; in the label's own
    // units that is again about 22, so the bounds don't change.
    ctx.scale = {c.scale, c.scale};
    t.Draw(r, ctx);
    ASSERT_EQ(r.drawnSizes.size(), 1u);
    // The renderer gets the scaled size while the label reports its own, so the two differ by
    // exactly the scale.
    EXPECT_FLOAT_EQ(r.drawnSizes[0], t.shownFontSize() * c.scale) << "drawn at the size it reports";
    EXPECT_LE(t.shownFontSize(), c.shownAtMost);
    EXPECT_GE(t.shownFontSize(), c.shownAtLeast);
  }
}
