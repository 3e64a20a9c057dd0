// The driver's "server" command: the stand-in game server's faults and clock, and the clock
// following the virtual one while the game is closed.
#include "HeadlessDriver.h"
#include "Host.h"
#include "support/TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

struct Driven {
  testing_support::TempFolder folder{"driver-server"};
  static bool Prepare(const std::filesystem::path& d) {
    engine::assets::SetDir(DS_ASSET_DIR);
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    engine::Settings::Get().Set("Headless.startUnixTime", 1'800'000'000);
    engine::Platform::Get().SetDocumentFolder(d);
    return true;
  }
  bool ready = Prepare(folder.path());  // before the host, which reads the settings
  std::ostringstream out, err;
  HeadlessHost host;
  HeadlessDriver driver{host, out, err};
  Driven() { host.Start(); }
  nlohmann::json Line(const std::string& command) {
    out.str("");
    EXPECT_TRUE(driver.Execute(command)) << command << ": " << err.str();
    return nlohmann::json::parse(out.str());
  }
};

TEST(ServerCommand, MovesTheStandInServersClockAndFaultsAndRefusesBadUsage) {
  Driven d;
  ASSERT_TRUE(d.driver.Execute("advance 2"));
  int64_t value = d.Line("state")["timeStamp"]["value"];
  EXPECT_GE(value, 1'800'000'000) << "the server's clock starts with the virtual calendar";
  EXPECT_LE(value, 1'800'000'002);
  ASSERT_TRUE(d.driver.Execute("quit"));
  ASSERT_TRUE(d.driver.Execute("advance 3600"));
  ASSERT_TRUE(d.driver.Execute("server shift 60"));
  ASSERT_TRUE(d.driver.Execute("restart"));
  ASSERT_TRUE(d.driver.Execute("frames 1"));
  // The 3602 is the 2 seconds played plus the 3600 passed while closed, and 60 is the shift:
  // 1,800,003,662 in all.
  EXPECT_EQ(d.Line("server")["now"], 1'800'000'000 + 3602 + 60) << "the clock ran on while the game was closed";
  ASSERT_TRUE(d.driver.Execute("server freeze 1900000000"));
  ASSERT_TRUE(d.driver.Execute("server garbage"));
  auto s = d.Line("server");
  EXPECT_EQ(s["now"], 1'900'000'000);
  EXPECT_EQ(s["mode"], "garbage");
  for (const char* bad : {"server sideways", "server slow", "server slow -1", "server shift x", "server freeze", "server freeze -5", "server up now"}) {
    // Cleared for each command, so a message left by the one before cannot stand in for a missing
    // one.
    d.err.str("");
    EXPECT_FALSE(d.driver.Execute(bad)) << bad;
    EXPECT_FALSE(d.err.str().empty()) << bad;
  }
}

}  // namespace
