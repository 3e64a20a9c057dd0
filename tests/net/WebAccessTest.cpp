// Web access against the stand-in server on loopback: what a request sends, one request at a
// time, the time-out in real time, a late answer that reaches nobody, and failures the player
// hears about.
#include "support/GameSteps.h"
#include "support/WebFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;
using testing_support::Web;

// What a callback left behind. The count shows a callback that ran twice as well as one that never
// ran; frame stays -1 until the first answer.
struct Seen {
  int calls = 0;
  WebResult last;
  int64_t frame = -1;
};
// The callback keeps a reference to s, so the Seen must outlive the request it is passed to.
WebAccess::Callback Record(Seen& s) {
  return [&s](const WebResult& r) {
    ++s.calls;
    s.last = r;
    s.frame = engine::Time::frameCount();
  };
}
WebAccess::Parm Report(const std::string& id) { return {{"reportId", id}, {"name", "currencygold"}, {"kind", "bigint"}, {"count", "1"}}; }

TEST(WebAccess, APostSendsItsFieldsInOrderWithTheLanguageAndTheDeveloperFlagOnlyInDeveloperMode) {
  struct Case {
    const char* what;
    bool dev;
    WebAccess::Parm parm;
    const char* body;
  };
  // The added fields go behind the caller's: isDev first, then lang. A lang the caller already set
  // keeps its place and is not added again. In the last row the space, "&", "=" and "/" are
  // escaped so they cannot be taken for separators, and the two UTF-8 bytes of the accented letter
  // become %C3%A9.
  const Case cases[] = {
      {"plain", false, {{"timestamp", "timestamp"}}, "timestamp=timestamp&lang=en"},
      {"developer mode", true, {{"timestamp", "timestamp"}}, "timestamp=timestamp&isDev=1&lang=en"},
      {"the caller's own language", false, {{"timestamp", "timestamp"}, {"lang", "kr"}}, "timestamp=timestamp&lang=kr"},
      {"text that needs escaping", false, {{"name", "a b&c=d/\xC3\xA9"}}, "name=a%20b%26c%3Dd%2F%C3%A9&lang=en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Web w({std::string("VxGameControl.isDevMode=") + (c.dev ? "true" : "false")});
    // POST adds its fields to the Parm it is given, so each case hands over a copy and the table
    // stays as written.
    WebAccess::Parm parm = c.parm;
    Seen seen;
    WebAccess::POST("timestamp", parm, Record(seen), false);
    ASSERT_TRUE(w.Until([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.last.status, WebStatus::success);
    auto sent = w.server.requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/timestamp");
    EXPECT_EQ(sent.body, c.body);
    EXPECT_EQ(engine::HttpClient::FormEncode(parm), c.body) << "the fields are added to the caller's own";
  }
}

TEST(WebAccess, EveryRequestEndsInOneCallbackAndEveryFailureInThePopUp) {
  struct Case {
    const char* what;
    void (*setup)(Web&);
    const char* path;
    WebStatus status;
    const char* results;  // the answer, or a part of the error text
  };
  // Each failure arises at a different point: a base without its last character, which shows that
  // no separator is put in; a server that does not listen; an answer with an error status; and no
  // address at all. All of them must reach the callback as fail, with a text that says why.
  const Case cases[] = {
      {"an answer", [](Web&) {}, "health", WebStatus::success, "ok"},
      {"the path joined to the base as it is", [](Web& w) { w.web->Adress.pop_back(); }, "health", WebStatus::fail, ""},
      {"nothing listening", [](Web& w) { w.server.SetMode(LocalGameServer::Mode::down); }, "health", WebStatus::fail, "connect"},
      {"an error status", [](Web&) {}, "no-such-endpoint", WebStatus::fail, "HTTP 404"},
      {"no address configured", [](Web& w) { w.web->Adress.clear(); }, "health", WebStatus::fail, "no server address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Web w;
    c.setup(w);
    Seen seen;
    WebAccess::GET(c.path, Record(seen), false);
    EXPECT_TRUE(w.Busy());
    ASSERT_TRUE(w.Until([&] { return seen.calls > 0; }));
    // The condition never holds, so this just plays on after the answer. A second callback for the
    // same request would show up in the count below.
    w.Until([] { return false; }, 10);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last.status, c.status);
    EXPECT_NE(seen.last.results.find(c.results), std::string::npos) << seen.last.results;
    EXPECT_FALSE(w.web->nowWebAccess);
    EXPECT_FALSE(w.Busy());
    if (c.status == WebStatus::success) {
      EXPECT_EQ(w.PopUpMessage(), "");
    } else {
      // The pop-up wraps the error text in a message of its own, hence a search and not a
      // comparison.
      EXPECT_NE(w.PopUpMessage().find(seen.last.results), std::string::npos) << w.PopUpMessage();
    }
  }
}

TEST(WebAccess, ASilentServerTimesOutAfterTimeOutSecondsOfRealTimeWhetherGameTimeRunsOrNot) {
  // At scale 0 game time stands still. A time-out counted in game time would never come there, and
  // the request would block those behind it.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Web w;
    w.server.SetMode(LocalGameServer::Mode::stall);
    engine::Time::setTimeScale(scale);
    Seen seen;
    WebAccess::Parm parm = {{"timestamp", "timestamp"}};
    WebAccess::POST("timestamp", parm, Record(seen), false);
    // Both sides of the limit are checked: 49 frames of 0.1 s leave the request in flight with no
    // callback, and the 50th ends it.
    for (int i = 0; i < 49; ++i) w.Frame(0.1, 0);  // 4.9 s of real time
    EXPECT_EQ(seen.calls, 0);
    EXPECT_TRUE(w.web->nowWebAccess);
    EXPECT_TRUE(w.Busy());
    w.Frame(0.1, 0);  // 5 s
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last.status, WebStatus::timeout);
    EXPECT_EQ(seen.last.results, "time_out");
    EXPECT_NE(w.PopUpMessage().find("(time_out)"), std::string::npos) << w.PopUpMessage();
    EXPECT_FALSE(w.Busy());
    EXPECT_FALSE(w.web->nowWebAccess);
  }
}

TEST(WebAccess, ALateAnswerAfterATimeOutReachesNoLaterRequest) {
  // With a time-out of 1 s, the ten frames of 0.1 s below are enough to end the first request.
  Web w({"WebAccess.TimeOut=1"});
  w.server.StallPath("/timestamp", true);
  Seen a, b;
  WebAccess::Parm first = {{"timestamp", "timestamp"}};
  WebAccess::POST("timestamp", first, Record(a), false);
  for (int i = 0; i < 10; ++i) w.Frame(0.1, 0);
  ASSERT_EQ(a.calls, 1);
  ASSERT_EQ(a.last.status, WebStatus::timeout);

  // The next request is held too; then the first one's answer comes.
  w.server.StallPath("/banDoubt", true);
  WebAccess::Parm second = Report("late-answer");
  WebAccess::POST("banDoubt", second, Record(b), false);
  // One frame puts the second request in flight so that its number can be read. The step is tiny
  // to keep it far from its own time-out of 1 s.
  w.Frame(0.001, 0);
  const uint64_t next = w.web->requestInFlight();
  ASSERT_NE(next, 0u);
  w.server.StallPath("/timestamp", false);
  // Letting go of /timestamp sends the answer to a request that has already ended. lateAnswers
  // counts it, which tells the test that it has arrived and that the checks below are not made too
  // early.
  ASSERT_TRUE(w.Until([&] { return w.web->StateJson()["lateAnswers"] == 1; }, 200, 0.001, 0.02));

  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0) << "the late answer did not reach the request in flight";
  EXPECT_TRUE(w.web->nowWebAccess);
  EXPECT_EQ(w.web->requestInFlight(), next);
  EXPECT_TRUE(w.Busy());
  // The first request's time-out has already put up its pop-up, so another notice would be waiting
  // in this queue.
  EXPECT_TRUE(w.ui.popup->popupItemQueue.empty()) << "no second pop-up";

  // The second request is still alive after all this and gets its own answer.
  w.server.StallPath("/banDoubt", false);
  ASSERT_TRUE(w.Until([&] { return b.calls > 0; }, 200, 0.001, 0.5));
  EXPECT_EQ(b.last.status, WebStatus::success);
  EXPECT_EQ(b.last.results, "ok");
}

TEST(WebAccess, TwoPostsInOneFrameRunOneAfterTheOtherEachWithItsOwnAnswer) {
  Web w;
  Seen a, b;
  WebAccess::Parm first = {{"timestamp", "timestamp"}};
  WebAccess::Parm second = Report("second-post");
  WebAccess::POST("timestamp", first, Record(a), false);
  WebAccess::POST("banDoubt", second, Record(b), false);
  // The first request is taken up at once, so only the second one counts as waiting.
  EXPECT_EQ(w.web->waitingCount(), 1u);
  int64_t secondStarted = -1;
  ASSERT_TRUE(w.Until([&] {
    // Requests are numbered from 1 in the order they are sent, so number 2 is the second post. The
    // condition is checked again and again while frames pass, and the first frame that shows
    // number 2 is kept.
    if (secondStarted < 0 && w.web->requestInFlight() == 2) secondStarted = engine::Time::frameCount();
    return b.calls > 0;
  }));
  ASSERT_EQ(a.calls, 1);
  EXPECT_GT(secondStarted, a.frame) << "the second starts in a frame after the first has ended";
  // The server answers /timestamp with its clock as text and /banDoubt with "ok", so swapped
  // answers would be noticed.
  EXPECT_EQ(std::to_string(w.server.Now()), a.last.results);
  EXPECT_EQ(b.last.results, "ok");
  auto sent = w.server.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].path, "/timestamp");
  EXPECT_EQ(sent[1].path, "/banDoubt");
}

TEST(WebAccess, RequestsWaitingBehindABusyOneAreSentAndAnsweredInTheOrderAsked) {
  Web w;
  w.server.StallPath("/timestamp", true);
  std::vector<std::string> answered;
  // The name is captured by value because the inner callback runs long after note has returned. A
  // failed request adds " failed" to its name, so the one comparison of the list checks both order
  // and success.
  auto note = [&answered](std::string name) {
    return [&answered, name](const WebResult& r) { answered.push_back(name + (r.status == WebStatus::success ? "" : " failed")); };
  };
  WebAccess::Parm stamp = {{"timestamp", "timestamp"}};
  WebAccess::POST("timestamp", stamp, note("stamp"), false);
  w.Frame(0.001, 0);
  ASSERT_EQ(w.web->requestInFlight(), 1u) << "the first is in flight, held by the server";
  // Asked while it is busy, of different kinds; one more is asked from an answer's callback.
  WebAccess::Parm first = Report("first"), second = Report("second"), third = Report("third"), late = Report("late");
  // The callback asks for "late" while "health", "second" and "third" are still waiting. It has to
  // join the end of the line: neither run at once from inside the callback nor overtake the
  // others.
  WebAccess::POST("banDoubt", first, [&](const WebResult& r) {
    note("first")(r);
    WebAccess::POST("banDoubt", late, note("late"), false);
  }, false);
  WebAccess::GET("health", note("health"), false);
  WebAccess::POST("banDoubt", second, note("second"), false);
  WebAccess::POST("banDoubt", third, note("third"), false);
  // Waiting are "first", "health", "second" and "third". "stamp" is in flight, and "late" has not
  // been asked for yet.
  EXPECT_EQ(w.web->waitingCount(), 4u);
  w.server.StallPath("/timestamp", false);
  // Six answers: the one in flight, the four waiting, and the one asked from the callback.
  ASSERT_TRUE(w.Until([&] { return answered.size() == 6; }, 200));
  EXPECT_EQ(answered, (std::vector<std::string>{"stamp", "first", "health", "second", "third", "late"}));
  std::vector<std::string> sent;
  for (const auto& r : w.server.requests()) {
    auto id = r.body.find("reportId=");
    // 9 is the length of "reportId=", and the id runs up to the next "&". For
    // "reportId=first&name=..." that is substr(9, 14 - 0 - 9), which gives "first". Requests
    // without a reportId are listed by their path alone.
    sent.push_back(r.path + (id == std::string::npos ? "" : " " + r.body.substr(id + 9, r.body.find('&', id) - id - 9)));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"/timestamp", "/banDoubt first", "/health", "/banDoubt second", "/banDoubt third", "/banDoubt late"}));
}

TEST(WebAccess, WithTheServerSilentOrGoneAtLaunchThePlayerHearsOfItOnceAndPlayGoesOn) {
  struct Case {
    const char* server;
    float timeScale;
    const char* shown;
  };
  // The silent server is tried with game time running and stopped, because the player must hear of
  // it either way. A server that is down fails to connect and needs no time-out.
  const Case cases[] = {{"stall", 1, "(time_out)"}, {"stall", 0, "(time_out)"}, {"down", 1, "connect"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.server) + " at time scale " + std::to_string(c.timeScale));
    GameSteps g("web-silent", {}, {"Headless.networkWait=0.05"});
    // The server is silenced before the restart, so that the new launch's own request meets it.
    g.Do(std::string("server ") + c.server);
    g.Do("quit");
    g.Do("restart");
    g.UntilStarted();
    g.SetTimeScale(c.timeScale);
    double lastInFlight = 0;
    // The bound of 200 steps of 0.05 s is 10 s, twice the time-out, so a request that never ends
    // fails the check below instead of hanging the test. While the request is in flight no pop-up
    // may show.
    for (int i = 0; i < 200 && g.State()["web"]["inFlight"]; ++i) {
      lastInFlight = g.State()["web"]["inFlightFor"];
      EXPECT_TRUE(g.State()["popup"]["shown"].is_null());
      g.Do("advance 0.05");
    }
    auto s = g.State();
    EXPECT_FALSE(s["web"]["inFlight"]);
    if (std::string(c.server) == "stall") {
      // In steps of 0.05 s the last reading before 5 s is 4.95. The tolerance lets it be one step
      // off either way.
      EXPECT_NEAR(lastInFlight, 4.95, 0.051) << "the time-out comes at 5 s of real time";
    }
    ASSERT_TRUE(s["popup"]["shown"].is_object());
    EXPECT_NE(s["popup"]["shown"]["message"].get<std::string>().find(c.shown), std::string::npos) << s["popup"];
    EXPECT_EQ(s["popup"]["queue"], 0);
    EXPECT_EQ(s["web"]["indicator"], "none");
    // The failed time stamp is recorded as "Fail", yet the steps below can still be played.
    EXPECT_EQ(s["timeStamp"]["ready"], "Fail");
    // Play goes on: the pop-up, once open, closes with its button, and a merge works.
    g.SetTimeScale(1);
    g.Do("advance 0.5");
    g.Do("tap popup/box/ok");
    g.Do("advance 1");
    // Two drills of level 1 dragged together leave one of level 2 in the target cell, which shows
    // that the board still takes input.
    g.PutDrills({1, 1});
    g.Do("drag board/cell0 board/cell1");
    EXPECT_EQ(testing_support::Cell(g.State(), 1)["level"], 2);
  }
}

TEST(WebAccess, HeadlessAnAnswerOfTheStandInServerLandsInTheNextFrameWithNoWallTimeAllowed) {
  // With no wall time to wait, a run can only be the same on every machine if the host waits
  // for an answer it knows is coming (a held one is not waited for: the silent-server cases).
  GameSteps g("web-at-once", {}, {"Headless.networkWait=0"});
  // Quitting and starting again lets the loop below watch the launch's requests from the first
  // frame.
  g.Do("quit");
  g.Do("restart");
  int inFlightFrames = 0;
  uint64_t seenRequests = 0;
  int64_t lastRequest = -1;
  for (int frame = 0; frame < 120; ++frame) {
    auto web = g.State()["web"];
    // The state may hold no web object in the early frames of a launch, hence the check before
    // reading it.
    if (web.is_object() && web["inFlight"]) {
      ++inFlightFrames;
      // A request may be seen in flight in one frame only. The same number seen in two frames
      // running means that its answer did not land in the next frame.
      EXPECT_NE(web["requests"].get<int64_t>(), lastRequest) << "request " << web["requests"] << " (" << web["url"]
                                                            << ") was still unanswered a frame later";
      lastRequest = web["requests"];
    }
    if (web.is_object()) seenRequests = web["requests"];
    g.Do("advance 0.02 50");
  }
  EXPECT_GT(seenRequests, 0u) << "the launch asks the server for the time";
  // Without this the test could pass with nothing checked, since the comparison in the loop runs
  // only when a request is seen in flight.
  EXPECT_GT(inFlightFrames, 0);
}

}  // namespace
