#pragma once
// A list of handlers called in the order they were attached. Handlers may attach or detach
// handlers (themselves included) while the event is being raised: a handler detached during
// a raise is not called afterwards, one attached during a raise waits for the next raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Add(Handler handler) {
    Token token = ++lastToken_;
    entries_.push_back({token, std::move(handler)});
    return token;
  }
  void Remove(Token token) {
    for (auto& e : entries_) {
      if (e.token == token) e.token = 0;
    }
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.token = 0;
    if (depth_ == 0) Compact();
  }
  bool empty() const {
    for (const auto& e : entries_) {
      if (e.token != 0) return false;
    }
    return true;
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
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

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

}  // namespace engine
