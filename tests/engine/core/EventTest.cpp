// Events and their subscriptions: a handler whose subscription is gone is never called again,
// whoever removed it and whenever (before a raise, during it, from itself or from another
// handler, inside a nested raise); one attached during a raise waits for the next.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::Subscription;

// Three listeners, a, b and c, attached in that order; each writes its name into `calls`.
struct Listeners {
  Event<int> event;
  std::vector<std::string> calls;
  std::optional<Subscription> a, b, c;
  std::function<void()> duringA, duringB;  // what a and b do after noting their call

  Listeners() {
    a.emplace(event.Subscribe([this](int) {
      calls.push_back("a");
      if (duringA) duringA();
    }));
    b.emplace(event.Subscribe([this](int) {
      calls.push_back("b");
      if (duringB) duringB();
    }));
    c.emplace(event.Subscribe([this](int) { calls.push_back("c"); }));
  }
  std::string Raise() {
    calls.clear();
    event.Raise(0);
    std::string s;
    for (const auto& n : calls) s += n;
    return s;
  }
};

TEST(Event, AHandlerWhoseSubscriptionIsGoneIsNeverCalledAgain) {
  struct Case {
    const char* what;
    void (*arrange)(Listeners&);
    const char* first;   // the handlers called by the first raise, in order
    const char* second;  // and by the next one
  };
  const Case cases[] = {
      {"nothing removed", [](Listeners&) {}, "abc", "abc"},
      {"destroyed before the raise", [](Listeners& l) { l.b.reset(); }, "ac", "ac"},
      {"reset before the raise", [](Listeners& l) { l.b->Reset(); }, "ac", "ac"},
      {"a handler destroys its own subscription", [](Listeners& l) { l.duringB = [&l] { l.b.reset(); }; }, "abc", "ac"},
      {"an earlier handler destroys a later one", [](Listeners& l) { l.duringA = [&l] { l.c.reset(); }; }, "ab", "ab"},
      {"a later handler destroys an earlier one", [](Listeners& l) { l.duringB = [&l] { l.a.reset(); }; }, "abc", "bc"},
      {"a handler destroys every subscription", [](Listeners& l) { l.duringA = [&l] { l.a.reset(), l.b.reset(), l.c.reset(); }; },
       "a", ""},
      {"a handler clears the event", [](Listeners& l) { l.duringA = [&l] { l.event.Clear(); }; }, "a", ""},
      {"a nested raise removes a handler the outer raise has still to reach",
       [](Listeners& l) {
         bool nested = false;
         l.duringA = [&l, nested]() mutable {
           if (nested) return;
           nested = true;
           l.event.Raise(1);
         };
         l.duringB = [&l] { l.c.reset(); };
       },
       "aabb", "ab"},
      {"a nested raise removes a handler the outer raise has passed",
       [](Listeners& l) {
         bool nested = false;
         l.duringA = [&l, nested]() mutable {
           if (nested) return;
           nested = true;
           l.event.Raise(1);
         };
         l.duringB = [&l] { l.a.reset(); };
       },
       "aabcbc", "bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listeners l;
    c.arrange(l);
    EXPECT_EQ(l.Raise(), c.first);
    l.duringA = nullptr;
    l.duringB = nullptr;
    EXPECT_EQ(l.Raise(), c.second);
  }
}

TEST(Event, AHandlerAttachedDuringARaiseWaitsForTheNextOne) {
  Listeners l;
  std::vector<Subscription> added;
  l.duringA = [&] { added.push_back(l.event.Subscribe([&l](int) { l.calls.push_back("d"); })); };
  EXPECT_EQ(l.Raise(), "abc");
  l.duringA = nullptr;
  EXPECT_EQ(l.Raise(), "abcd");
  // Attached and detached within one raise: never called.
  l.duringA = [&] {
    Subscription brief = l.event.Subscribe([&l](int) { l.calls.push_back("e"); });
  };
  EXPECT_EQ(l.Raise(), "abcd");
  l.duringA = nullptr;
  EXPECT_EQ(l.Raise(), "abcd");
}

TEST(Event, EitherSideMayGoFirst) {
  // The event goes first: the subscription then does nothing when it goes.
  auto event = std::make_unique<Event<>>();
  int calls = 0;
  Subscription s = event->Subscribe([&] { ++calls; });
  EXPECT_TRUE(s.active());
  event.reset();
  EXPECT_FALSE(s.active());
  s.Reset();

  // A handler destroys the event it is called by: the rest of that raise runs, and the
  // subscriptions can still go afterwards.
  auto owned = std::make_unique<Event<>>();
  std::vector<std::string> calls2;
  Subscription first = owned->Subscribe([&] {
    calls2.push_back("first");
    owned.reset();
  });
  Subscription second = owned->Subscribe([&] { calls2.push_back("second"); });
  owned->Raise();
  EXPECT_EQ(calls2, (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(second.active());
}

TEST(Event, AMovedSubscriptionKeepsItsHandlerUntilItsNewOwnerGoes) {
  Event<> event;
  int calls = 0;
  Subscription outer;
  {
    Subscription inner = event.Subscribe([&] { ++calls; });
    outer = std::move(inner);
  }  // the moved-from one goes: nothing is detached
  event.Raise();
  EXPECT_EQ(calls, 1);
  Subscription other = event.Subscribe([] {});
  outer = std::move(other);  // taking another's handler detaches its own
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.size(), 1u);
  outer.Reset();
  EXPECT_TRUE(event.empty());
}

}  // namespace
