/*
 * Runs coroutines and delayed calls on a clock the tests move by hand, and checks the frame in
 * which each wait ends. Frames ties a FrameTime to a Scheduler: Step moves the time, then ticks
 * the scheduler, which resumes what has come due. The small routines report through pointers into
 * the test's own variables, so those must live as long as the routine may still run. The later
 * tests stop routines and cancel calls, by id or by owner, also from inside the code being run.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::FrameTime;
using engine::Routine;
using engine::Scheduler;

// Steps frames of a fixed length and runs the routine phase of each.
struct Frames {
  FrameTime time;
  Scheduler scheduler;
  // engine::Time reads whichever FrameTime is bound, so the routines' waits and the tests' time
  // readings both go by this one.
  Frames() { engine::Time::Bind(&time); }
  ~Frames() {
    // The routines are cleared while their clock is still bound, and the clock is unbound before
    // the FrameTime behind it goes.
    scheduler.Clear();
    engine::Time::Bind(nullptr);
  }
  // Time moves first, so that the tick judges each wait by the new frame's time.
  void Step(double dt) {
    time.Step(dt);
    scheduler.Tick();
  }
};

Routine WaitThenMark(double seconds, int64_t* endFrame) {
  co_await engine::WaitForSeconds(seconds);
  *endFrame = engine::Time::frameCount();
}

TEST(Routine, GameSecondWaitEndsInFirstFrameWhereDurationHasPassed) {
  struct Case {
    double fps;
    double wait;
    int64_t frames;  // frames after the start until the wait ends
  };
  // Most frame lengths have no exact binary form, so eighteen times 1/60 need not add up to 0.3
  // exactly; the wait must still end in frame 18 and not slip to 19.
  const Case cases[] = {{30, 0.5, 15}, {60, 0.5, 30}, {60, 1.0, 60}, {60, 0.3, 18}, {50, 0.2, 10}, {144, 1.0, 144}, {7, 1.0, 7}};
  for (const auto& c : cases) {
    Frames f;
    int64_t end = -1;
    f.scheduler.Start(nullptr, WaitThenMark(c.wait, &end));
    int64_t start = f.time.frameCount;
    // The bound keeps a wait that never ends from hanging the test; `end` then stays at -1 and the
    // comparison fails.
    for (int i = 0; i < 1000 && end < 0; ++i) f.Step(1.0 / c.fps);
    EXPECT_EQ(end - start, c.frames) << "fps " << c.fps << " wait " << c.wait;
  }
}

TEST(Routine, UnevenFramesEndAtTheFirstFrameThatReachesTheWait) {
  Frames f;
  int64_t end = -1;
  f.scheduler.Start(nullptr, WaitThenMark(0.3, &end));
  const double steps[] = {0.1, 0.05, 0.1, 0.04, 0.02, 0.2};  // 0.29 after 4 frames, 0.31 after 5
  for (double dt : steps) f.Step(dt);
  EXPECT_EQ(end, 5);
}

Routine RealWait(double seconds, bool* done) {
  co_await engine::WaitForRealSeconds(seconds);
  *done = true;
}

TEST(Routine, RealTimeWaitEndsWhileGameTimeIsStopped) {
  Frames f;
  f.time.timeScale = 0;
  bool real = false;
  int64_t game = -1;
  f.scheduler.Start(nullptr, RealWait(1.0, &real));
  f.scheduler.Start(nullptr, WaitThenMark(1.0, &game));
  // 59 frames make 59/60 of a second, just short of the wait; the sixtieth completes it. The
  // game-time wait sees no time pass at all.
  for (int i = 0; i < 59; ++i) f.Step(1.0 / 60);
  EXPECT_FALSE(real);
  f.Step(1.0 / 60);
  EXPECT_TRUE(real);
  EXPECT_EQ(game, -1);
}

Routine CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await engine::NextFrame();
  }
}

TEST(Routine, FirstStepRunsAtOnceAndNextFrameWaitsOneFrame) {
  Frames f;
  int n = 0;
  auto id = f.scheduler.Start(nullptr, CountFrames(&n));
  EXPECT_EQ(n, 1);
  f.scheduler.Tick();  // same frame again: nothing is due
  EXPECT_EQ(n, 1);
  f.Step(0.016);
  EXPECT_EQ(n, 2);
  f.scheduler.Stop(id);
  f.Step(0.016);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(f.scheduler.IsRunning(id));
}

TEST(Routine, StoppingAllOfAnOwnerEndsOnlyItsRoutines) {
  Frames f;
  int a = 0, b = 0;
  int ownerA = 0, ownerB = 0;
  f.scheduler.Start(&ownerA, CountFrames(&a));
  f.scheduler.Start(&ownerA, CountFrames(&a));
  f.scheduler.Start(&ownerB, CountFrames(&b));
  // Starting a routine runs its first step, so `a` is already 2 here and must stay there, while
  // `b` goes from 1 to 2 in the next frame.
  f.scheduler.StopAll(&ownerA);
  f.Step(0.1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(f.scheduler.RoutineCount(), 1u);
}

Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await engine::WaitForSeconds(0.1);
  log->push_back(2);
}

Routine Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
  // The log ends with four entries, so this condition never holds; it keeps the parent alive for
  // the IsRunning check.
  co_await engine::WaitUntil([log] { return log->size() > 10; });
}

TEST(Routine, AwaitedRoutineRunsToItsEndAndParentContinuesInTheSameFrame) {
  Frames f;
  std::vector<int> log;
  auto id = f.scheduler.Start(nullptr, Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  f.Step(0.1);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(f.scheduler.IsRunning(id));
}

// The id comes by pointer because Start returns it only after the first step has run; the first
// wait lets the caller store it before it is read.
Routine StopsItself(Scheduler* s, engine::Scheduler::Id* self, int* after) {
  co_await engine::NextFrame();
  // The routine is executing at this moment, so it carries on to its next wait and is not resumed
  // from there.
  s->Stop(*self);
  co_await engine::NextFrame();
  ++*after;
}

TEST(Routine, RoutineStoppingItselfEndsAtItsNextWait) {
  Frames f;
  int after = 0;
  engine::Scheduler::Id id = 0;
  id = f.scheduler.Start(nullptr, StopsItself(&f.scheduler, &id, &after));
  for (int i = 0; i < 3; ++i) f.Step(0.1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(f.scheduler.RoutineCount(), 0u);
}

TEST(DelayedCall, OnceRepeatingAndCancelled) {
  Frames f;
  std::vector<double> once, repeat;
  int owner = 0;
  f.scheduler.Invoke(&owner, 0.5, [&] { once.push_back(engine::Time::time()); });
  auto rep = f.scheduler.InvokeRepeating(&owner, 1.0, 0.5, [&] { repeat.push_back(engine::Time::time()); });
  for (int i = 0; i < 120; ++i) f.Step(1.0 / 60);  // two seconds
  ASSERT_EQ(once.size(), 1u);
  EXPECT_NEAR(once[0], 0.5, 1e-9);
  ASSERT_EQ(repeat.size(), 3u);  // 1.0, 1.5, 2.0
  EXPECT_NEAR(repeat[2], 2.0, 1e-9);
  f.scheduler.CancelInvoke(rep);
  // Another second would have brought calls at 2.5 and 3.0.
  for (int i = 0; i < 60; ++i) f.Step(1.0 / 60);
  EXPECT_EQ(repeat.size(), 3u);
}

TEST(DelayedCall, LongFrameCallsEveryPeriodItSpans) {
  Frames f;
  int calls = 0;
  f.scheduler.InvokeRepeating(nullptr, 30, 30, [&] { ++calls; });
  // Calls fall due at 30, 60 and 90 within this one frame; the one at 120 lies beyond it.
  f.Step(95);
  EXPECT_EQ(calls, 3);
}

TEST(DelayedCall, CancelAllOfAnOwnerFromInsideACall) {
  Frames f;
  int owner = 0, a = 0, b = 0;
  f.scheduler.Invoke(&owner, 0.1, [&] {
    ++a;
    // Both calls are due in the same frame. The first withdraws the second before its turn, and
    // its own entry while it is being run.
    f.scheduler.CancelInvokes(&owner);
  });
  f.scheduler.Invoke(&owner, 0.1, [&] { ++b; });
  f.Step(0.2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

}  // namespace
