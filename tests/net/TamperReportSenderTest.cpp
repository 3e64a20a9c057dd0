// Anti-tamper reports, played headless against the stand-in server: sent with their fields,
// kept through failed sends, launches without a server and quits, and stored once however
// often they are sent.
#include "support/GameSteps.h"

#include "net/PendingReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testing_support::GameSteps;

struct Reports : GameSteps {
  explicit Reports(const std::string& name) : GameSteps(name, {}, {"WebAccess.TimeOut=1", "Headless.networkWait=0.05"}) {}
  nlohmann::json Sender() { return State()["reports"]; }
  bool FileKept() { return std::filesystem::exists(dataDir() / std::string(PendingReports::kFileName)); }
  void Relaunch() {
    Do("quit");
    Do("restart");
    UntilStarted();
    Do("advance 2");
  }
};

TEST(TamperReportSender, AReportGoesToTheServerWithItsFieldsAndLeavesNothingBehind) {
  Reports g("reports-sent");
  g.SuspectTampering("currencygold", "bigint");
  g.SuspectTampering("currencygold", "bigint");
  g.Do("advance 0.5");
  auto stored = g.server().reports();
  ASSERT_EQ(stored.size(), 1u);
  const auto& fields = stored.begin()->second;
  EXPECT_TRUE(PendingReports::ValidId(stored.begin()->first));
  EXPECT_EQ(fields.at("name"), "currencygold");
  EXPECT_EQ(fields.at("kind"), "bigint");
  EXPECT_EQ(fields.at("count"), "2");
  EXPECT_EQ(fields.at("version"), "0.1");
  EXPECT_EQ(fields.at("userID"), "");
  EXPECT_EQ(fields.at("lang"), "en");
  EXPECT_EQ(g.Sender()["sent"], 1);
  EXPECT_EQ(g.Sender()["waiting"], 0);
  EXPECT_FALSE(g.FileKept());
}

TEST(TamperReportSender, AReportNotTakenWaitsThroughQuitsAndFailedLaunchesAndIsStoredOnce) {
  Reports g("reports-kept");
  // Stored by the server, but its answer never comes back: the game cannot know.
  g.server().StallPath("/banDoubt", true);
  g.SuspectTampering("drilllv3", "int");
  g.Do("advance 2");
  EXPECT_EQ(g.server().reports().size(), 1u);
  EXPECT_EQ(g.Sender()["waiting"], 1);
  EXPECT_TRUE(g.FileKept());
  // One found just before the quit is written at the quit.
  g.SuspectTampering("currencygem", "int");
  g.server().StallPath("/banDoubt", false);
  g.Do("key back");  // the time-out's pop-up
  g.Do("quit");

  // A launch whose time stamp fails sends nothing.
  g.Do("server garbage");
  g.Do("restart");
  g.UntilStarted();
  g.Do("advance 2");
  EXPECT_EQ(g.server().reportPosts(), 1);
  EXPECT_EQ(g.Sender()["waiting"], 2);

  // The next good launch sends both; the one the server had is stored once.
  g.Do("server up");
  g.Relaunch();
  EXPECT_EQ(g.server().reportPosts(), 3);
  auto stored = g.server().reports();
  EXPECT_EQ(stored.size(), 2u);
  int lv = 0, gem = 0;
  for (const auto& [id, fields] : stored) {
    lv += fields.at("name") == "drilllv3";
    gem += fields.at("name") == "currencygem";
  }
  EXPECT_EQ(lv, 1);
  EXPECT_EQ(gem, 1);
  EXPECT_EQ(g.Sender()["waiting"], 0);
  EXPECT_FALSE(g.FileKept());
}

}  // namespace
