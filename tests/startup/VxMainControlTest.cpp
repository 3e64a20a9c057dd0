// The energy-save mode of the main control.
#include "engine/platform/Platform.h"
#include "startup/VxMainControl.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::TestApp;

TEST(VxMainControl, EnergySaveModeCapsTheFrameRateAtOnceAndFromTheNextStart) {
  auto dir = std::filesystem::temp_directory_path() / "drillstone-energy";
  // An emptied folder makes the first run start with no stored preference.
  std::filesystem::remove_all(dir);
  engine::Platform::Get().SetDocumentFolder(dir);
  {
    TestApp t;
    t.root->Add<VxMainControl>();
    EXPECT_EQ(t.app.targetFrameRate, -1) << "no preference: the platform's default";
    EXPECT_TRUE(t.app.vsync);
    VxMainControl::SetEnergySaveMode(true);
    // No frame runs between the call and this check, so the call itself must change the running
    // app.
    EXPECT_EQ(t.app.targetFrameRate, 30) << "the window reads the pacing every frame: at once";
    EXPECT_FALSE(t.app.vsync);
  }
  {
    // A new app on the same folder: the 30 can only come from what the first run left behind.
    TestApp t;
    t.root->Add<VxMainControl>();
    EXPECT_EQ(t.app.targetFrameRate, 30) << "and at the next start";
    EXPECT_FALSE(t.app.vsync);
    VxMainControl::SetEnergySaveMode(false);
    EXPECT_EQ(t.app.targetFrameRate, -1) << "off: the settings' pacing again";
    EXPECT_TRUE(t.app.vsync);
  }
  // A third start shows that switching the mode off lasts too, not just switching it on.
  TestApp t;
  t.root->Add<VxMainControl>();
  EXPECT_EQ(t.app.targetFrameRate, -1);
}

}  // namespace
