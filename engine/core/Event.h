#pragma once
// A list of handlers called in the order they were attached. Handlers may attach or detach
// handlers (themselves included) while the event is being raised: a handler detached during
// a raise is not called afterwards, one attached during a raise waits for the next raise.
//
// Subscribe returns a Subscription that detaches its handler when it is destroyed, so an
// object that listens to another's event keeps the Subscription as a member and never has to
// remove anything by hand. Either side may go first: a Subscription that outlives its event
// does nothing. Add is for handlers that live as long as the event (a button's own click).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a Subscription needs of an event: removal by token, whatever the event's arguments.
class EventCoreBase {
 public:
  virtual ~EventCoreBase() = default;
  virtual void Remove(uint64_t token) = 0;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), token_(std::exchange(other.token_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      token_ = std::exchange(other.token_, 0);
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  // Detaches the handler now (nothing when it is already gone).
  void Reset() {
    if (auto core = core_.lock(); core && token_) core->Remove(token_);
    core_.reset();
    token_ = 0;
  }
  bool active() const { return token_ != 0 && !core_.expired(); }

 private:
  template <class... Args>
  friend class Event;
  Subscription(std::weak_ptr<detail::EventCoreBase> core, uint64_t token) : core_(std::move(core)), token_(token) {}
  std::weak_ptr<detail::EventCoreBase> core_;
  uint64_t token_ = 0;
};

// Subscriptions of one owner, for owners that listen to several events.
using Subscriptions = std::vector<Subscription>;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Event() = default;
  // A copy is a separate event holding the same handlers; subscriptions stay with the original.
  Event(const Event& other) : core_(std::make_shared<Core>(*other.core_)) {}
  Event& operator=(const Event& other) {
    if (this != &other) core_ = std::make_shared<Core>(*other.core_);
    return *this;
  }
  // A moved event takes its handlers and subscriptions along; the source is left empty.
  Event(Event&& other) noexcept : core_(std::exchange(other.core_, std::make_shared<Core>())) {}
  Event& operator=(Event&& other) noexcept {
    if (this != &other) core_ = std::exchange(other.core_, std::make_shared<Core>());
    return *this;
  }

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    Token token = core_->Add(std::move(handler));
    return Subscription(core_, token);
  }
  Token Add(Handler handler) { return core_->Add(std::move(handler)); }
  void Remove(Token token) { core_->Remove(token); }
  void Clear() { core_->Clear(); }
  bool empty() const { return core_->size() == 0; }
  size_t size() const { return core_->size(); }

  void Raise(Args... args) {
    auto core = core_;  // a handler may destroy the event's owner
    core->Raise(args...);
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

 private:
  class Core : public detail::EventCoreBase {
   public:
    Core() = default;
    // Copies the live handlers, not a raise in progress.
    Core(const Core& other) : entries_(other.entries_), lastToken_(other.lastToken_) { Compact(); }
    Token Add(Handler handler) {
      Token token = ++lastToken_;
      entries_.push_back({token, std::move(handler)});
      return token;
    }
    void Remove(uint64_t token) override {
      for (auto& e : entries_) {
        if (e.token == token) e.token = 0;
      }
      if (depth_ == 0) Compact();
    }
    void Clear() {
      for (auto& e : entries_) e.token = 0;
      if (depth_ == 0) Compact();
    }
    size_t size() const {
      size_t n = 0;
      for (const auto& e : entries_) n += e.token != 0;
      return n;
    }
    void Raise(Args... args) {
      ++depth_;
      const size_t count = entries_.size();
      for (size_t i = 0; i < count; ++i) {
        if (entries_[i].token == 0) continue;
        // Copy: the handler may attach others, which can move the vector's storage.
        Handler h = entries_[i].handler;
        h(args...);
      }
      if (--depth_ == 0) Compact();
    }

   private:
    struct Entry {
      Token token;
      Handler handler;
    };
    void Compact() {
      std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
    }
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    int depth_ = 0;
  };

  // Shared so that a Subscription can tell whether its event still exists.
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace engine
