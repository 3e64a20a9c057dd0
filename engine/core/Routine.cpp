/*
 * Drives coroutines and timed callbacks from one Tick per frame. A task holds a stack of coroutine
 * handles, and Run resumes the top one until it waits, pushing awaited children and popping
 * finished ones. Stopping and cancelling mark entries, and Compact erases them once no Tick is
 * iterating. Routines and calls draw their ids from the same counter, so an id names one or the
 * other.
 */
#include "engine/core/Routine.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() { Clear(); }

// Frees the innermost frame first. Awaiting a child moves its handle out of the parent's Routine
// object, so the stack is the sole owner and each frame is destroyed once.
void Scheduler::Destroy(Task& task) {
  for (auto it = task.stack.rbegin(); it != task.stack.rend(); ++it) it->destroy();
  task.stack.clear();
}

void Scheduler::Clear() {
  for (auto& t : tasks_) {
    // A coroutine cannot be destroyed while it executes. A running task is only marked, and Run
    // frees it when control comes back.
    if (t->running == 0) Destroy(*t);
    t->stopped = true;
  }
  std::erase_if(tasks_, [](const auto& t) { return t->running == 0; });
  calls_.clear();
}

Scheduler::Id Scheduler::Start(const void* owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return 0;
  auto task = std::make_unique<Task>();
  task->id = ++lastId_;
  task->owner = owner;
  task->stack.push_back(handle);
  // The Task lives on the heap, so this reference stays valid when the first step starts more
  // routines and tasks_ reallocates.
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  Id id = ref.id;
  Run(ref);
  bool alive = !ref.stopped && !ref.stack.empty();
  if (ticking_ == 0) Compact();
  return alive ? id : 0;
}

void Scheduler::Run(Task& task) {
  ++task.running;
  std::exception_ptr error;
  while (!task.stack.empty()) {
    auto leaf = task.stack.back();
    // Clears the kind of the previous wait, so that an old Child is not taken for a new request
    // after the resume.
    leaf.promise().kind = detail::WaitKind::None;
    leaf.resume();
    if (task.stopped) break;
    auto& p = leaf.promise();
    if (p.error) {
      // An exception in a sub-routine ends the whole task; the parent is not resumed to catch it.
      // The pointer is copied out because Destroy frees the promise before the rethrow below.
      error = p.error;
      task.stopped = true;
      break;
    }
    if (leaf.done()) {
      leaf.destroy();
      task.stack.pop_back();
      continue;  // the parent, waiting on this child, continues in the same frame
    }
    if (p.kind == detail::WaitKind::Child) {
      task.stack.push_back(std::exchange(p.child, {}));
      continue;  // the child's first step runs now
    }
    break;  // waiting
  }
  --task.running;
  if (task.running == 0 && (task.stopped || task.stack.empty())) {
    Destroy(task);
    task.stopped = true;
    dirty_ = true;
  }
  if (error) std::rethrow_exception(error);
}

bool Scheduler::Due(const detail::RoutinePromise& p) const {
  const FrameTime& t = Time::frame();
  // A wait begun in frame 10 can end in frame 11 at the earliest, so even WaitForSeconds(0) gives
  // up one frame.
  if (t.frameCount <= p.frame) return false;
  switch (p.kind) {
    case detail::WaitKind::None:
    case detail::WaitKind::Frame:
      return true;
    case detail::WaitKind::GameTime:
      return t.time >= p.until - kTimeEpsilon;
    case detail::WaitKind::RealTime:
      return t.unscaledTime >= p.until - kTimeEpsilon;
    case detail::WaitKind::Until:
      return p.predicate();
    case detail::WaitKind::Child:
      return false;
  }
  return false;
}

void Scheduler::Tick() {
  ++ticking_;
  // The guard also runs when a routine or a call throws, which keeps ticking_ balanced and lets
  // later calls compact again.
  struct Guard {
    Scheduler* s;
    ~Guard() {
      if (--s->ticking_ == 0) s->Compact();
    }
  } guard{this};

  // Routines started during this loop are left out; Start has already run their first step.
  const size_t taskCount = tasks_.size();
  for (size_t i = 0; i < taskCount; ++i) {
    Task& task = *tasks_[i];
    if (task.stopped || task.running > 0 || task.stack.empty()) continue;
    if (Due(task.stack.back().promise())) Run(task);
  }

  const double now = Time::frame().time;
  // Counted after the routines have run, so a call with no delay that a routine adds is made in
  // this same Tick, while one added by another call waits for the next.
  const size_t callCount = calls_.size();
  for (size_t i = 0; i < callCount; ++i) {
    // Index, not reference: a call may add calls and move the vector.
    while (!calls_[i].dead && now >= calls_[i].due - kTimeEpsilon) {
      // Copied because fn may add calls and move the vector that holds it.
      auto fn = calls_[i].fn;
      bool again = calls_[i].period > 0 || calls_[i].everyFrame;
      if (calls_[i].everyFrame) {
        // Lies beyond the tolerance of the test above, so the call is skipped while game time
        // stands still.
        calls_[i].due = now + kTimeEpsilon * 2;  // next frame, not this one
      } else if (again) {
        // Advances from the due time, not from now, so no drift builds up. With period 0.1, due
        // 1.0 and now 1.25 it is called for 1.0, 1.1 and 1.2, and 1.3 remains.
        calls_[i].due += calls_[i].period;
      } else {
        // Marked before the call, so IsInvoking is already false inside fn.
        calls_[i].dead = true;
        dirty_ = true;
      }
      fn();
      if (!again || calls_[i].everyFrame) break;
    }
  }
}

void Scheduler::Compact() {
  if (!dirty_) return;
  std::erase_if(tasks_, [](const auto& t) { return t->stopped && t->running == 0; });
  std::erase_if(calls_, [](const Call& c) { return c.dead; });
  dirty_ = false;
}

template <class Match>
void Scheduler::StopWhere(Match match) {
  for (auto& t : tasks_) {
    if (t->stopped || !match(*t)) continue;
    t->stopped = true;
    dirty_ = true;
    if (t->running == 0) Destroy(*t);  // one that runs now ends at its next wait
  }
  // Tick walks tasks_ by index up to a fixed count, so erasing has to wait until it is over.
  if (ticking_ == 0) Compact();
}

template <class Match>
void Scheduler::CancelWhere(Match match) {
  for (auto& c : calls_) {
    if (c.dead || !match(c)) continue;
    c.dead = true;
    dirty_ = true;
  }
  if (ticking_ == 0) Compact();
}

void Scheduler::Stop(Id id) {
  StopWhere([id](const Task& t) { return t.id == id; });
}

void Scheduler::StopAll(const void* owner) {
  StopWhere([owner](const Task& t) { return t.owner == owner; });
}

bool Scheduler::IsRunning(Id id) const {
  if (id == 0) return false;
  for (const auto& t : tasks_) {
    if (t->id == id) return !t->stopped && !t->stack.empty();
  }
  return false;
}

size_t Scheduler::RoutineCount() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped && !t->stack.empty(); }));
}

Scheduler::Id Scheduler::Invoke(const void* owner, double delay, std::function<void()> fn) {
  Id id = ++lastId_;
  calls_.push_back({id, owner, Time::frame().time + delay, 0.0, std::move(fn)});
  return id;
}

Scheduler::Id Scheduler::InvokeRepeating(const void* owner, double firstDelay, double period, std::function<void()> fn) {
  Id id = ++lastId_;
  // A period of zero or less would call forever within one frame; it becomes one call a frame.
  bool everyFrame = period <= 0;
  calls_.push_back({id, owner, Time::frame().time + firstDelay, everyFrame ? 0.0 : period, std::move(fn), false, everyFrame});
  return id;
}

void Scheduler::CancelInvoke(Id id) {
  CancelWhere([id](const Call& c) { return c.id == id; });
}

void Scheduler::CancelInvokes(const void* owner) {
  CancelWhere([owner](const Call& c) { return c.owner == owner; });
}

bool Scheduler::IsInvoking(Id id) const {
  for (const auto& c : calls_) {
    if (c.id == id) return !c.dead;
  }
  return false;
}

size_t Scheduler::InvokeCount() const {
  return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; }));
}

}  // namespace engine
