#pragma once
// Cooperative routines: C++20 coroutines that wait game seconds, real seconds, one frame or
// until a condition holds, started on an owner and ended with it. The first step of a routine
// runs at once, inside the call that starts it; later steps run in the routine phase of a frame.
//
//   engine::Routine Blink(Node* n) {
//     co_await engine::WaitForSeconds(0.3);
//     n->SetActive(false);
//   }
//
// A wait of d seconds ends in the first frame in which at least d seconds have passed since the
// wait began. A routine can await another routine; the inner one runs to its end first.
#include "engine/core/Time.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Routine;

namespace detail {

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime, Until, Child };

struct RoutinePromise {
  WaitKind kind = WaitKind::None;
  int64_t frame = 0;  // frame in which the wait began; a wait never ends in that frame
  double until = 0;
  std::function<bool()> predicate;
  std::coroutine_handle<RoutinePromise> child;
  std::exception_ptr error;

  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

using RoutineHandle = std::coroutine_handle<RoutinePromise>;

inline void BeginWait(RoutineHandle h, WaitKind kind) {
  h.promise().kind = kind;
  h.promise().frame = Time::frameCount();
}

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;

  explicit Routine(detail::RoutineHandle h) noexcept : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  detail::RoutineHandle Release() noexcept { return std::exchange(h_, {}); }

  // Awaiting a routine runs it as a sub-routine of the awaiting one.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(detail::RoutineHandle parent) noexcept {
    parent.promise().kind = detail::WaitKind::Child;
    parent.promise().child = Release();
  }
  void await_resume() const noexcept {}

 private:
  detail::RoutineHandle h_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
  return Routine(RoutineHandle::from_promise(*this));
}

// Waits `seconds` of game time (stands still while the time scale is 0).
struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const noexcept {
    detail::BeginWait(h, detail::WaitKind::GameTime);
    h.promise().until = Time::time() + seconds;
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time, which keeps running while game time is slowed or stopped.
// The start is noted at once and tested at once, so a wait of 0 does not wait.
struct WaitForRealSeconds {
  double seconds;
  explicit WaitForRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(detail::RoutineHandle h) const noexcept {
    detail::BeginWait(h, detail::WaitKind::RealTime);
    h.promise().until = Time::unscaledTime() + seconds;
  }
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::RoutineHandle h) const noexcept { detail::BeginWait(h, detail::WaitKind::Frame); }
  void await_resume() const noexcept {}
};

// Tests the condition at once and then once per frame; continues in the first test that holds.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(detail::RoutineHandle h) {
    detail::BeginWait(h, detail::WaitKind::Until);
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

// Runs the routines and the delayed calls of one application.
class Scheduler {
 public:
  using Id = uint64_t;  // 0 is never a valid id

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Starts the routine on `owner` and runs its first step now. Returns 0 when the routine
  // ended within that step.
  Id Start(const void* owner, Routine routine);
  // A stopped routine does not run again; one stopped while it runs ends at its next wait.
  void Stop(Id id);
  void StopAll(const void* owner);
  bool IsRunning(Id id) const;
  size_t RoutineCount() const;

  // Calls `fn` once, `delay` seconds of game time from now.
  Id Invoke(const void* owner, double delay, std::function<void()> fn);
  // Calls `fn` after `firstDelay`, then every `period` seconds of game time. When a frame spans
  // several periods, each one is called in turn.
  Id InvokeRepeating(const void* owner, double firstDelay, double period, std::function<void()> fn);
  void CancelInvoke(Id id);
  void CancelInvokes(const void* owner);
  bool IsInvoking(Id id) const;
  size_t InvokeCount() const;

  // The routine phase of a frame: resumes every routine whose wait has ended, then calls every
  // delayed call that is due, all against the frame's time sample.
  void Tick();
  // Ends everything without running it.
  void Clear();

 private:
  struct Task {
    Id id;
    const void* owner;
    std::vector<detail::RoutineHandle> stack;  // innermost sub-routine last
    bool stopped = false;
    int running = 0;
  };
  struct Call {
    Id id;
    const void* owner;
    double due;
    double period;  // 0 for a single call
    std::function<void()> fn;
    bool dead = false;
    bool everyFrame = false;
  };

  bool Due(const detail::RoutinePromise& p) const;
  template <class Match>
  void StopWhere(Match match);
  template <class Match>
  void CancelWhere(Match match);
  void Run(Task& task);
  static void Destroy(Task& task);
  void Compact();

  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<Call> calls_;
  Id lastId_ = 0;
  int ticking_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
