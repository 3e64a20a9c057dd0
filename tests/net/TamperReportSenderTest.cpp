// Anti-tamper reports, played headless against the stand-in server: sent with their fields,
// kept through failed sends, launches without a server and quits, dropped only when the server
// can never store them, sent again later and later while it fails (with one notice for the
// player), and stored once however often they are sent.
#include "support/GameSteps.h"

#include "net/PendingReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;

std::vector<std::string> With(std::vector<std::string> settings, const std::vector<std::string>& more) {
  settings.insert(settings.end(), more.begin(), more.end());
  return settings;
}

struct Reports : GameSteps {
  explicit Reports(const std::string& name, const std::vector<std::string>& settings = {})
      : GameSteps(name, {}, With({"WebAccess.TimeOut=1", "Headless.networkWait=0.05"}, settings)) {}
  nlohmann::json Sender() { return State()["reports"]; }
  // Plays in steps of `step` seconds until `done` holds (true) or `limit` seconds have passed.
  bool PlayUntil(const std::function<bool()>& done, double limit, double step = 0.1) {
    for (double t = 0; t < limit; t += step) {
      if (done()) return true;
      Do("advance " + std::to_string(step));
    }
    return done();
  }
  // The message of the pop-up on screen; empty without one.
  std::string PopUpShown() {
    auto p = State()["popup"];
    return p["shown"].is_object() ? p["shown"]["message"].get<std::string>() : std::string();
  }
  int PopUpsWaiting() { return State()["popup"]["queue"]; }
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

TEST(TamperReportSender, OnlyAnAnswerThatTheReportCanNeverBeStoredDropsIt) {
  struct Case {
    int status;
    const char* body;
    bool dropped;
  };
  const Case cases[] = {
      {400, "field kind must be int, long, bigint or string", true},
      {413, "body larger than 4096 bytes", true},
      {422, "unprocessable report", true},
      {200, "<html>sign in to this network</html>", false},  // a portal's page, not the server's "ok"
      {301, "moved", false},
      {401, "sign in first", false},
      {403, "forbidden by a proxy", false},
      {404, "a misrouted address", false},
      {405, "a proxy that takes GET only", false},
      {408, "request time-out", false},
      {409, "conflict", false},
      {415, "content type", false},
      {429, "too many requests", false},
      {500, "internal error", false},
      {502, "bad gateway", false},
      {503, "report store unavailable", false},
      {504, "gateway time-out", false},
  };
  Reports g("reports-answers", {"TamperReportSender.retryDelay=1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    g.server().AnswerReports(c.status, c.body);
    const int posts = g.server().reportPosts();
    const std::string name = "drilllv" + std::to_string(c.status);
    g.SuspectTampering(name, "int");
    ASSERT_TRUE(g.PlayUntil([&] { return g.server().reportPosts() > posts && !g.Sender()["sending"].get<bool>(); }, 2));
    EXPECT_EQ(g.server().reportPosts(), posts + 1) << "one attempt, then a wait";
    EXPECT_EQ(g.Sender()["waiting"], c.dropped ? 0 : 1);
    EXPECT_EQ(g.FileKept(), !c.dropped);
    // The server takes reports again: a kept one is sent and stored.
    g.server().AnswerReports(0);
    ASSERT_TRUE(g.PlayUntil([&] { return g.Sender()["waiting"] == 0; }, 3));
    int stored = 0;
    for (const auto& [id, fields] : g.server().reports()) stored += fields.at("name") == name;
    EXPECT_EQ(stored, c.dropped ? 0 : 1);
  }
  EXPECT_EQ(g.Sender()["dropped"], 3);
  EXPECT_FALSE(g.FileKept());
}

TEST(TamperReportSender, WhileTheServerFailsReportsWaitLongerEachTimeAndThePlayerIsToldOncePerOutage) {
  // Answers without a network wait of their own, so that each attempt ends in its next frame.
  Reports g("reports-backoff", {"TamperReportSender.retryDelay=1", "TamperReportSender.retryDelayMax=4", "Headless.networkWait=1"});
  g.server().AnswerReports(503, "report store unavailable");
  g.SuspectTampering("drilllv3", "int");
  g.SuspectTampering("currencygem", "int");
  // When each attempt reached the server, in seconds of play.
  std::vector<double> attempts;
  double t = 0;
  auto play = [&](double seconds) {
    for (double end = t + seconds; t < end - 1e-9; t += 0.05) {
      const int before = g.server().reportPosts();
      g.Do("advance 0.05");
      if (g.server().reportPosts() > before) attempts.push_back(t + 0.05);
    }
  };
  play(16);
  ASSERT_GE(attempts.size(), 6u);
  double expected = 1;
  for (size_t i = 1; i < attempts.size(); ++i, expected = std::min(expected * 2, 4.0)) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(attempts[i] - attempts[i - 1], expected, 0.12) << "the wait doubles from 1 s up to 4 s";
  }
  EXPECT_EQ(g.Sender()["waiting"], 2);
  EXPECT_NE(g.PopUpShown().find("503"), std::string::npos) << g.PopUpShown();
  EXPECT_EQ(g.PopUpsWaiting(), 0) << "one notice for all the reports and attempts";

  // Once closed, it does not come back while the trouble lasts.
  g.Do("tap popup/box/ok");
  const size_t before = attempts.size();
  play(10);
  EXPECT_GE(attempts.size(), before + 2);
  EXPECT_EQ(g.PopUpShown(), "");
  EXPECT_EQ(g.PopUpsWaiting(), 0);

  // The server comes back: both go, one after the other.
  g.server().AnswerReports(0);
  ASSERT_TRUE(g.PlayUntil([&] { return g.Sender()["waiting"] == 0; }, 5));
  EXPECT_EQ(g.server().reports().size(), 2u);
  EXPECT_EQ(g.Sender()["sent"], 2);

  // A new outage is news again, and its waits start over from the first.
  g.server().AnswerReports(502, "bad gateway");
  g.SuspectTampering("drilllv5", "int");
  attempts.clear();
  play(2);
  ASSERT_EQ(attempts.size(), 2u);
  EXPECT_NEAR(attempts[1] - attempts[0], 1, 0.12);
  EXPECT_NE(g.PopUpShown().find("502"), std::string::npos) << g.PopUpShown();
  EXPECT_EQ(g.PopUpsWaiting(), 0);
  EXPECT_TRUE(g.FileKept());
}

}  // namespace
