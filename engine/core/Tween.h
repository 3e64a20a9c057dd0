#pragma once
// Tweens and sequences. A tween separates progress from time: an ease maps progress 0…1, and
// this layer steps it in seconds of game time (or real time). Tweens start when they are made
// and run from the next frame; sequences place tweens and callbacks on a time line.
//
//   auto s = engine::Sequence::Make();
//   s.Append(MoveY(node, y - 100, 0.3).SetEase(Ease::InBack))
//    .Insert(0.1, Scale(node, {1.1f, 0.9f}, 0.2))
//    .InsertCallback(0.6, [] { ... })
//    .OnComplete([] { ... });
#include "engine/core/Ease.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopType { Restart, Yoyo };
class Sequence;

namespace detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Moves the tween to `elapsed` seconds after its start (its delay included) and applies it.
  // Returns true once the tween has reached its end.
  bool Advance(double elapsed);
  // Back to before its start: the next Advance reads its start values afresh.
  virtual void Rewind();
  // A sequence keeps `duration` as the length of its time line.
  double Duration() const { return duration; }
  // Kills the tween and every nested tween bound to the owner, and a sequence with such a step
  // whole; true if something was bound.
  virtual bool ForgetOwner(const void* deadOwner);

  double duration = 0;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  const void* owner = nullptr;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  bool started = false;
  bool finished = false;
  bool killed = false;
  double startTime = 0;
  bool nested = false;
  bool registered = false;  // in the manager's list of running tweens

  // Counts the tweens of a manager's list that have ended, been killed or nested since it
  // started: a manager sweeps its list only when the count has moved.
  static inline uint64_t goneEvents = 0;
  void Gone() {
    if (registered) ++goneEvents;
  }

 protected:
  virtual void OnStart() {}
  virtual void ApplyLocal(double localTime, bool newLoop) = 0;
  int lastLoop_ = 0;
};

// A tween of any value through a getter (read once at the start) and a setter.
template <class T>
class ValueTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Lerp = std::function<T(const T&, const T&, float)>;
  ValueTween(Getter g, Setter s, T end, Lerp lerp) : get_(std::move(g)), set_(std::move(s)), end_(std::move(end)), lerp_(std::move(lerp)) {}

 protected:
  void OnStart() override { from_ = get_(); }
  void ApplyLocal(double localTime, bool) override {
    float p = duration > 0 ? static_cast<float>(localTime / duration) : 1.f;
    set_(lerp_(from_, end_, Evaluate(ease, p)));
  }

 private:
  Getter get_;
  Setter set_;
  T end_;
  Lerp lerp_;
  T from_{};
};

// A tween of a value that lives in its owner (a node's local position, scale, alpha): read once
// at the start and written each step, without a getter or a setter to call.
template <class T>
class FieldTween final : public TweenCore {
 public:
  FieldTween(T* field, T end) : field_(field), end_(end) {}

 protected:
  void OnStart() override { from_ = *field_; }
  void ApplyLocal(double localTime, bool) override {
    float p = duration > 0 ? static_cast<float>(localTime / duration) : 1.f;
    *field_ = Lerp(from_, end_, Evaluate(ease, p));
  }

 private:
  T* field_;
  T end_;
  T from_{};
};

// A tween that computes its value from eased progress itself (shakes, paths).
class ProgressTween final : public TweenCore {
 public:
  using StartFn = std::function<void()>;
  using ApplyFn = std::function<void(float easedProgress)>;
  ProgressTween(StartFn start, ApplyFn apply) : start_(std::move(start)), apply_(std::move(apply)) {}

 protected:
  void OnStart() override {
    if (start_) start_();
  }
  void ApplyLocal(double localTime, bool) override {
    float p = duration > 0 ? static_cast<float>(localTime / duration) : 1.f;
    apply_(Evaluate(ease, p));
  }

 private:
  StartFn start_;
  ApplyFn apply_;
};

class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double at;
    std::shared_ptr<TweenCore> tween;  // empty for a callback
    std::function<void()> callback;
    bool done = false;
  };
  bool ForgetOwner(const void* deadOwner) override;
  void Rewind() override;

  std::vector<Item> items;
  double lastStart = 0;  // where the last appended or inserted tween starts (for Join)

 protected:
  void ApplyLocal(double localTime, bool newLoop) override;

 private:
  friend class engine::Sequence;
  void Added(double at) { due_.push_back(at); }
  void MarkDone(size_t i) {
    items[i].done = true;
    due_[i] = kNever;
  }
  void ResetDone();

  static constexpr double kNever = 1e300;
  // When each item is due: its time, or kNever once it is done. A step passes over the items
  // not due with one comparison each; every item before firstPending_ is done.
  std::vector<double> due_;
  size_t firstPending_ = 0;
};

}  // namespace detail

class TweenManager;

// A handle to a running tween. Copies refer to the same tween.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease e);
  Tween& SetDelay(double seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs on real time, unaffected by the time scale.
  Tween& SetUpdate(bool independentOfTimeScale);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);

  // Stops the tween where it is; with `complete`, jumps to its end and runs its completion.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Plays the tween again from its start (also after it ended or was killed), taking its start
  // values afresh. Reusing a tween this way saves building it again for every play.
  void Restart();
  bool IsActive() const { return core_ && !core_->killed && !core_->finished; }
  double Duration() const { return core_ ? core_->Duration() : 0; }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

  // Starts a tween in the running application's tween manager.
  static Tween Register(std::shared_ptr<detail::TweenCore> core, const void* owner, double duration);
  // A number tween through a getter and a setter; `owner` (may be null) ends it when destroyed.
  static Tween To(std::function<float()> get, std::function<void(float)> set, float end, double duration, const void* owner = nullptr);

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Make();

  Sequence& Append(const Tween& t);
  Sequence& Insert(double at, const Tween& t);
  // Starts at the same time as the tween added last.
  Sequence& Join(const Tween& t);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(double at, std::function<void()> fn);
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }

 private:
  detail::SequenceCore& seq() const;
};

// Runs the tweens of one application; the tween phase of a frame.
class TweenManager {
 public:
  static TweenManager* current;

  void Add(std::shared_ptr<detail::TweenCore> core);
  void Remove(const detail::TweenCore* core);
  void Update(double gameTime, double realTime);
  // Ends every tween bound to `owner`, nested ones included, without completing them.
  void KillOwner(const void* owner);
  void Clear() {
    for (auto& t : active_) t->registered = false;
    active_.clear();
  }
  size_t Count() const;
  double now(bool realTime) const { return realTime ? real_ : game_; }
  void SetNow(double gameTime, double realTime) {
    game_ = gameTime;
    real_ = realTime;
  }

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> active_;
  double game_ = 0, real_ = 0;
  int updating_ = 0;
  uint64_t sweptAt_ = 0;  // TweenCore::goneEvents at the last sweep
};

}  // namespace engine
