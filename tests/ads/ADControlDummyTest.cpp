// The advert gate grants at once while online and does nothing offline.
#include "ads/ADControlDummy.h"
#include "engine/platform/Platform.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace {

TEST(ADControlDummy, GrantsAtOnceOnlineAndNothingOffline) {
  testing_support::TestApp t;
  auto* gate = t.root->Add<ADControlDummy>();
  // Counts runs of the action: still 0 after the refused offline call, then 1 straight after the
  // online one.
  int granted = 0;
  engine::Platform::Get().ForceNetwork(false);
  EXPECT_FALSE(gate->ADShow([&] { ++granted; }));
  EXPECT_EQ(granted, 0);
  EXPECT_FALSE(gate->networkReachable());
  engine::Platform::Get().ForceNetwork(true);
  EXPECT_TRUE(gate->ADShow([&] { ++granted; }));
  EXPECT_EQ(granted, 1) << "on the caller's stack, before ADShow returns";
  EXPECT_TRUE(gate->ADShow(nullptr)) << "an empty action with a network";
  // The platform object is shared, so the forced state is withdrawn here to keep it from reaching
  // other tests.
  engine::Platform::Get().ForceNetwork(std::nullopt);
}

}  // namespace
