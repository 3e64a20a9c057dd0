#pragma once
// The one live instance of a component, reachable as T::current.
// Registered on construction, cleared on destruction only if it still points here.
// A second live instance is a programming error: it asserts in debug builds and the
// newer object takes over otherwise, so a release build keeps running.
#include <cassert>

namespace engine {

template <class T>
class Current {
 public:
  static inline T* current = nullptr;

  Current(const Current&) = delete;
  Current& operator=(const Current&) = delete;

 protected:
  Current() {
    assert(current == nullptr && "a second live instance of a component");
    current = static_cast<T*>(this);
  }
  ~Current() {
    if (current == static_cast<T*>(this)) current = nullptr;
  }
};

}  // namespace engine
