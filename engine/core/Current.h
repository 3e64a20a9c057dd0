#pragma once
// The one live instance of a component, reachable as T::current.
// Registered on construction, cleared on destruction only if it still points here.
// A second live instance is a programming error: it asserts in debug builds and the
// newer object takes over otherwise, so a release build keeps running.
#include <cassert>

namespace engine {

template <class T>
class Current;

// Reads like a T*. The conversion to T happens on use, never while T is still being built.
template <class T>
class CurrentRef {
 public:
  T* get() const { return p_ ? static_cast<T*>(p_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }  // NOLINT(google-explicit-constructor)

 private:
  friend class Current<T>;
  Current<T>* p_ = nullptr;
};

template <class T>
class Current {
 public:
  static inline CurrentRef<T> current;

  Current(const Current&) = delete;
  Current& operator=(const Current&) = delete;

 protected:
  Current() {
    assert(current.p_ == nullptr && "a second live instance of a component");
    current.p_ = this;
  }
  ~Current() {
    if (current.p_ == this) current.p_ = nullptr;
  }
};

}  // namespace engine
