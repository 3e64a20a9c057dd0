// The energy-save mode of the main control.
#include "engine/platform/Platform.h"
#include "startup/VxMainControl.h"
#include "support/TempFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::TestApp;

TEST(VxMainControl, EnergySaveModeCapsTheFrameRateAtOnceAndFromTheNextStart) {
  // The folder is set before the first app is made and serves all three runs, so a mode chosen in
  // one run can reach the next.
  testing_support::TempFolder folder("energy");
  engine::Platform::Get().SetDocumentFolder(folder.path());
  {
    TestApp t;
    t.root->Add<VxMainControl>();
    EXPECT_EQ(t.app.targetFrameRate, -1) << "no preference: the platform's default";
    EXPECT_TRUE(t.app.vsync);
    VxMainControl::SetEnergySaveMode(true);
    EXPECT_EQ(t.app.targetFrameRate, 30) << "the window reads the pacing every frame: at once";
    EXPECT_FALSE(t.app.vsync);
  }
  {
    // Nothing sets the mode in this run before the first checks, so the 30 can only come from what
    // the run before left behind.
    TestApp t;
    t.root->Add<VxMainControl>();
    EXPECT_EQ(t.app.targetFrameRate, 30) << "and at the next start";
    EXPECT_FALSE(t.app.vsync);
    VxMainControl::SetEnergySaveMode(false);
    EXPECT_EQ(t.app.targetFrameRate, -1) << "off: the settings' pacing again";
    EXPECT_TRUE(t.app.vsync);
  }
  // A third run shows that switching off lasts too; a change held only by the running app would
  // pass the checks above.
  TestApp t;
  t.root->Add<VxMainControl>();
  EXPECT_EQ(t.app.targetFrameRate, -1);
}

}  // namespace
