#include "engine/core/Tween.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

TweenManager* TweenManager::current = nullptr;

namespace detail {

bool TweenCore::Advance(double elapsed) {
  if (killed) return false;
  if (elapsed + kTimeEpsilon < delay) return false;
  if (!started) {
    started = true;
    OnStart();
  }
  double t = std::max(0.0, elapsed - delay);
  const double d = duration;
  bool end = false;
  int loop = 0;
  double local = 0;
  if (d <= 0) {
    end = loops >= 0;
  } else if (loops == 1) {
    // Played once, as nearly every tween is: no loop to work out.
    if (t >= d - kTimeEpsilon) {
      end = true;
      local = d;
    } else {
      local = t;
    }
  } else if (loops >= 0 && t >= d * loops - kTimeEpsilon) {
    end = true;
    loop = loops - 1;
    local = d;
  } else {
    loop = static_cast<int>(std::floor(t / d));
    local = std::max(0.0, t - loop * d);
  }
  bool newLoop = loop != lastLoop_;
  lastLoop_ = loop;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) local = d - local;
  ApplyLocal(local, newLoop);
  if (onUpdate) onUpdate();
  if (end) {
    finished = true;
    Gone();
  }
  return end;
}

// Clears the killed flag too, so a killed tween can be restarted. The start time is left to the
// caller.
void TweenCore::Rewind() {
  started = false;
  finished = false;
  killed = false;
  lastLoop_ = 0;
}

void SequenceCore::ResetDone() {
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].done = false;
    due_[i] = items[i].at;
  }
  firstPending_ = 0;
}

void SequenceCore::Rewind() {
  TweenCore::Rewind();
  ResetDone();
  for (auto& item : items) {
    if (item.tween) item.tween->Rewind();
  }
}

bool TweenCore::ForgetOwner(const void* deadOwner) {
  if (owner != nullptr && owner == deadOwner) {
    killed = true;
    Gone();
    return true;
  }
  return false;
}

bool SequenceCore::ForgetOwner(const void* deadOwner) {
  bool any = TweenCore::ForgetOwner(deadOwner);
  for (auto& item : items) {
    if (item.tween) any |= item.tween->ForgetOwner(deadOwner);
  }
  // Its callbacks were written for the nodes its steps move: none may run once one is gone.
  if (any) {
    killed = true;
    Gone();
  }
  return any;
}

void SequenceCore::ApplyLocal(double localTime, bool newLoop) {
  if (newLoop) ResetDone();
  // Items run in the order they were added; a finished tween is not applied again, so a longer
  // tween that started earlier keeps the last word until it ends.
  const double reached = localTime + kTimeEpsilon;
  size_t i = firstPending_;
  for (;;) {
    // Past the items not due yet and the done ones, one comparison each.
    const size_t n = items.size();
    const double* due = due_.data();
    while (i < n && reached < due[i]) ++i;
    if (i >= n) break;
    // Index, not reference, after a call: a callback may add items and move the vector.
    if (TweenCore* tween = items[i].tween.get()) {
      // The sequence owns its steps and outlives this call, so a plain pointer will do.
      if (tween->killed) {
        MarkDone(i++);
        continue;
      }
      if (tween->Advance(localTime - items[i].at)) {
        MarkDone(i);
        if (tween->onComplete) tween->onComplete();
      }
    } else {
      MarkDone(i);
      auto cb = items[i].callback;  // a copy: the callback may add items and move the vector
      if (cb) cb();
    }
    if (killed) return;  // a step's completion or a callback may kill the sequence
    ++i;
  }
  while (firstPending_ < items.size() && items[firstPending_].done) ++firstPending_;
}

}  // namespace detail

Tween& Tween::SetEase(Ease e) {
  if (core_) core_->ease = e;
  return *this;
}
Tween& Tween::SetDelay(double seconds) {
  if (core_) core_->delay = seconds;
  return *this;
}
// A negative count repeats without end.
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops;
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (core_ && core_->realTime != independentOfTimeScale) {
    core_->realTime = independentOfTimeScale;
    // The two clocks have different readings, so the start is taken anew from the chosen one; time
    // elapsed so far is dropped.
    if (TweenManager::current) core_->startTime = TweenManager::current->now(independentOfTimeScale);
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

void Tween::Restart() {
  // A nested tween gets its time from its sequence and cannot be restarted alone.
  if (!core_ || core_->nested) return;
  core_->Rewind();
  if (TweenManager::current) {
    core_->startTime = TweenManager::current->now(core_->realTime);
    // A tween that ended during the current Update is still in the list; adding it again would
    // step it twice per frame.
    if (!core_->registered) TweenManager::current->Add(core_);
  }
}

void Tween::Kill(bool complete) {
  if (!core_ || core_->killed || core_->finished) return;
  if (complete) {
    int loops = core_->loops < 0 ? 1 : std::max(core_->loops, 1);
    core_->Advance(core_->delay + core_->Duration() * loops + 1.0);
    core_->finished = true;
    if (core_->onComplete) core_->onComplete();
  }
  core_->killed = true;
  core_->Gone();
}

// Without a current manager the tween is not added, and nothing steps it until a Restart finds
// one.
Tween Tween::Register(std::shared_ptr<detail::TweenCore> core, const void* owner, double duration) {
  core->owner = owner;
  core->duration = duration;
  if (TweenManager::current) {
    core->startTime = TweenManager::current->now(core->realTime);
    TweenManager::current->Add(core);
  }
  return Tween(std::move(core));
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float end, double duration, const void* owner) {
  auto core = std::make_shared<detail::ValueTween<float>>(std::move(get), [set = std::move(set)](const float& v) { set(v); }, end,
                                                          [](const float& a, const float& b, float t) { return a + (b - a) * t; });
  return Register(std::move(core), owner, duration);
}

Sequence Sequence::Make() {
  Sequence s;
  auto core = std::make_shared<detail::SequenceCore>();
  s.core_ = core;
  if (TweenManager::current) {
    core->startTime = TweenManager::current->now(false);
    TweenManager::current->Add(core);
  }
  return s;
}

detail::SequenceCore& Sequence::seq() const {
  assert(core_ && "a sequence made with Sequence::Make()");
  return static_cast<detail::SequenceCore&>(*core_);
}

namespace {
// An endless tween counts as one pass. Delay 0.5 with 3 loops of 2 seconds makes 6.5.
double TotalLength(const detail::TweenCore& t) {
  int loops = t.loops < 0 ? 1 : std::max(t.loops, 1);
  return t.delay + t.Duration() * loops;
}
}  // namespace

Sequence& Sequence::Insert(double at, const Tween& t) {
  if (!t.core()) return *this;
  auto& s = seq();
  t.core()->nested = true;  // the sequence steps it from now on
  t.core()->Gone();
  s.items.push_back({at, t.core(), {}, false});
  s.Added(at);
  s.lastStart = at;
  s.duration = std::max(s.duration, at + TotalLength(*t.core()));
  return *this;
}

Sequence& Sequence::Append(const Tween& t) { return Insert(seq().duration, t); }
Sequence& Sequence::Join(const Tween& t) { return Insert(seq().lastStart, t); }

Sequence& Sequence::AppendInterval(double seconds) {
  seq().duration += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(seq().duration, std::move(fn)); }

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
  auto& s = seq();
  s.items.push_back({at, nullptr, std::move(fn), false});
  s.Added(at);
  s.duration = std::max(s.duration, at);
  return *this;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  core->registered = true;
  active_.push_back(std::move(core));
}

void TweenManager::Remove(const detail::TweenCore* core) {
  for (auto& t : active_) {
    if (t.get() == core) {
      t->killed = true;
      t->Gone();
    }
  }
}

void TweenManager::Update(double gameTime, double realTime) {
  SetNow(gameTime, realTime);
  ++updating_;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    // A completion may add tweens and move the vector, but every tween stays alive in it until
    // the sweep below, so a plain pointer is safe.
    detail::TweenCore* core = active_[i].get();
    if (core->killed || core->finished || core->nested) continue;
    if (core->Advance(now(core->realTime) - core->startTime) && !core->killed) {
      if (core->onComplete) core->onComplete();
    }
  }
  // Nothing has ended, been killed or nested since the last sweep: nothing to take out.
  if (--updating_ == 0 && sweptAt_ != detail::TweenCore::goneEvents) {
    sweptAt_ = detail::TweenCore::goneEvents;
    std::erase_if(active_, [](const auto& t) {
      bool gone = t->killed || t->finished || t->nested;
      if (gone) t->registered = false;
      return gone;
    });
  }
}

void TweenManager::KillOwner(const void* owner) {
  if (owner == nullptr) return;
  for (auto& t : active_) {
    if (!t->killed) t->ForgetOwner(owner);
  }
}

size_t TweenManager::Count() const {
  return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& t) { return !t->killed && !t->finished && !t->nested; }));
}

}  // namespace engine
