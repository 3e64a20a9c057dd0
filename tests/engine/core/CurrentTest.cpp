// One live instance per component, reachable as T::current: set when it is built, cleared when
// it goes only if it still points to it. A second live instance is an error (an assertion in
// a debug build); a release build lets the newer one take over, and the older one's going
// leaves it be. This file is built twice, with assertions and without (engine_current_release_test).
#include "engine/core/Current.h"

#include <gtest/gtest.h>

#include <memory>

// The release build's cases carry a name of their own, so that CTest tells the two runs apart.
#ifdef NDEBUG
#define CURRENT_SUITE CurrentInARelease
#else
#define CURRENT_SUITE Current
#endif

namespace {

struct Base {
  virtual ~Base() = default;
  int padding = 7;
};

// Shaped as the game's components are: a behaviour first, Current beside it.
class Part : public Base, public engine::Current<Part> {
 public:
  Part() { seenInConstructor = current.get(); }
  Part* seenInConstructor = nullptr;
};

TEST(CURRENT_SUITE, AComponentIsCurrentFromItsConstructionToItsDestruction) {
  EXPECT_EQ(Part::current.get(), nullptr);
  {
    Part a;
    EXPECT_EQ(Part::current.get(), &a);
    EXPECT_EQ(a.seenInConstructor, &a) << "current is set before the component's own constructor runs";
    EXPECT_EQ(static_cast<Part*>(Part::current), &a);
    EXPECT_EQ(&*Part::current, &a);
    EXPECT_EQ(Part::current->padding, 7);
  }
  EXPECT_EQ(Part::current.get(), nullptr);
  // The next one (a fresh scene for the next case) simply takes the place.
  Part b;
  EXPECT_EQ(Part::current.get(), &b);
}

#ifndef NDEBUG
TEST(CurrentDeathTest, ASecondLiveInstanceIsAnError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Part a;
        Part b;
      },
      "a second live instance");
}
#else
TEST(CURRENT_SUITE, ASecondLiveInstanceTakesOverAndTheOlderOneLeavesItBe) {
  auto older = std::make_unique<Part>();
  auto newer = std::make_unique<Part>();
  EXPECT_EQ(Part::current.get(), newer.get());
  older.reset();
  EXPECT_EQ(Part::current.get(), newer.get()) << "the older one cleared the newer one's place";
  newer.reset();
  EXPECT_EQ(Part::current.get(), nullptr);
}
#endif

}  // namespace
