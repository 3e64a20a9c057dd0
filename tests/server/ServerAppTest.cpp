// drillstone-server as people run it: its options, and the real executable started, asked,
// stopped with a signal and started again on the same data folder.
#include "app/drillstone-server/ServerCommandLine.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ServerCommandLine, ReadsItsOptionsAndNamesWhatIsWrong) {
  std::string why;
  auto s = ServerCommandLine::Parse({"--address", "::1", "--port", "0", "--data-dir", "/tmp/x", "--db",
                                     "postgresql://u@h/db", "--log-level", "debug", "--max-connections", "64",
                                     "--max-connections-per-address", "0", "--reports-per-minute", "5",
                                     "--max-reports-per-day", "1000"},
                                    &why);
  ASSERT_TRUE(s) << why;
  EXPECT_EQ(s->maxConnectionsPerAddress, 0u);
  EXPECT_EQ(s->reportsPerMinute, 5u);
  EXPECT_EQ(s->maxReportsPerDay, 1000);
  auto defaults = ServerCommandLine::Parse({}, &why);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->maxConnectionsPerAddress, 64u);
  EXPECT_EQ(defaults->reportsPerMinute, 30u);
  EXPECT_EQ(defaults->maxReportsPerDay, 100000);
  EXPECT_EQ(s->address, "::1");
  EXPECT_EQ(s->port, 0);
  EXPECT_EQ(s->dataDir, "/tmp/x");
  EXPECT_EQ(s->db, "postgresql://u@h/db");
  EXPECT_EQ(s->logLevel, "debug");
  EXPECT_EQ(s->maxConnections, 64u);
  EXPECT_TRUE(defaults->webRoot.empty());
  EXPECT_EQ(defaults->clockOffsetSeconds, 0);
  auto web = ServerCommandLine::Parse({"--web-root", "build/web", "--clock-offset", "-3600"}, &why);
  ASSERT_TRUE(web) << why;
  EXPECT_EQ(web->webRoot, "build/web");
  EXPECT_EQ(web->clockOffsetSeconds, -3600);

  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  const Case bad[] = {
      {{"--port"}, "--port needs a value"},
      {{"--port", "65536"}, "--port takes a number from 0 to 65535"},
      {{"--port", "-1"}, "--port takes a number"},
      {{"--port", "80x"}, "--port takes a number"},
      {{"--log-level", "loud"}, "--log-level takes trace, debug, info, warn, error or off"},
      {{"--max-connections", "0"}, "--max-connections takes a number"},
      {{"--db", ""}, "--db needs a value"},
      {{"--max-connections-per-address", "-1"}, "--max-connections-per-address takes a number"},
      {{"--reports-per-minute", "x"}, "--reports-per-minute takes a number"},
      {{"--max-reports-per-day", "1e6"}, "--max-reports-per-day takes a number"},
      {{"--verbose"}, "unknown option --verbose"},
      {{"serve"}, "unknown option serve"},
      {{"--web-root", ""}, "--web-root needs a value"},
      {{"--clock-offset", "1.5"}, "--clock-offset takes whole seconds"},
      {{"--clock-offset", "99999999999"}, "--clock-offset takes whole seconds"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ServerCommandLine::Parse(c.args, &why)) << c.why;
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

// The executable in a child process, with its standard output and error read by the test.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args) {
    int out[2], err[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      std::vector<char*> argv;
      static std::string exe = DS_SERVER_EXE;
      argv.push_back(exe.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }
  // The first line of standard output: the port, or -1.
  int Port() {
    std::string line;
    char c;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line.empty() ? -1 : std::stoi(line);
      line.push_back(c);
    }
    return -1;
  }
  // Sends the signal and waits for the exit code (-1: no exit within the time).
  int Stop(int signal) {
    kill(pid_, signal);
    return Wait(10s);
  }
  int Wait(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }
  std::string Errors() {
    std::string all;
    char buf[4096];
    fcntl(err_, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
    return all;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool exited_ = false;
};

TEST(ServerApp, PrintsItsPortStopsOnASignalAndKeepsReportsAcrossARestart) {
  servertest::TempFolder folder;
  const std::vector<std::string> args = {"--port", "0", "--data-dir", folder.path().string(), "--log-level", "warn"};
  for (int signal : {SIGTERM, SIGINT}) {
    ServerProcess server(args);
    const int port = server.Port();
    ASSERT_GT(port, 0) << server.Errors();
    auto answer = servertest::Post(port, "/banDoubt", servertest::ReportFields(servertest::SampleReport("same")));
    EXPECT_EQ(answer.body, "ok");
    answer = servertest::Post(port, "/timestamp", {{"timestamp", "timestamp"}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(server.Stop(signal), 0) << server.Errors();
  }
  auto store = ReportStore::Open({}, folder.path());
  EXPECT_EQ(store->Count(), 1);
}

TEST(ServerApp, SaysWhyItCannotStart) {
  servertest::TempFolder folder;
  ServerProcess first({"--port", "0", "--data-dir", folder.path().string()});
  const int port = first.Port();
  ASSERT_GT(port, 0);
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{"--port", std::to_string(port), "--data-dir", (folder.path() / "b").string()}, 1, "cannot listen"},
      {{"--port", "0", "--db", "postgresql://postgres:s3cretpw@127.0.0.1:1/x?no_such_option=2"}, 1,
       "cannot open the report store"},
      {{"--port", "0", "--log-level", "chatty"}, 2, "--log-level takes"},
      {{"--port", "0", "--data-dir", (folder.path() / "c").string(), "--web-root", (folder.path() / "none").string()},
       1, "--web-root: web root"},
  };
  for (const auto& c : cases) {
    ServerProcess server(c.args);
    EXPECT_EQ(server.Wait(15s), c.code) << c.message;
    const std::string errors = server.Errors();
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.message;
    EXPECT_EQ(errors.find("s3cretpw"), std::string::npos) << errors;
  }
  EXPECT_EQ(first.Stop(SIGTERM), 0);
}

TEST(ServerApp, StartsWithoutItsDatabaseServesTimeStampsAndSaysOnceThatReportsWait) {
  // Nothing listens on port 1: the database is down for the whole run.
  ServerProcess server({"--port", "0", "--db", "postgresql://postgres:s3cretpw@127.0.0.1:1/x?connect_timeout=2"});
  const int port = server.Port();
  ASSERT_GT(port, 0) << server.Errors();
  for (int i = 0; i < 5; ++i) {
    auto report = servertest::Post(port, "/banDoubt", servertest::ReportFields(servertest::SampleReport("r")));
    EXPECT_EQ(report.status, 503);
    EXPECT_EQ(servertest::Post(port, "/timestamp", {{"timestamp", "timestamp"}}).status, 200);
  }
  auto health = servertest::Get(port, "/health");
  EXPECT_EQ(health.status, 503);
  EXPECT_EQ(health.body, "report store unavailable; time stamps are served");
  EXPECT_EQ(servertest::Get(port, "/health/timestamp").status, 200);
  EXPECT_EQ(servertest::Get(port, "/health/reports").status, 503);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  const std::string errors = server.Errors();
  EXPECT_NE(errors.find("holds a password"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("s3cretpw"), std::string::npos) << errors;
  size_t outages = 0;
  for (size_t at = errors.find("report store unavailable"); at != std::string::npos;
       at = errors.find("report store unavailable", at + 1)) {
    ++outages;
  }
  EXPECT_EQ(outages, 1u) << "the outage is logged once, not per request:\n" << errors;
}

// The browser build is played from the server that hands out its time stamps; a test lets a
// game hour pass on that server by starting it again an hour ahead.
TEST(ServerApp, ServesTheWebRootBesideItsEndpointsAndRunsItsClockOffsetForTests) {
  servertest::TempFolder folder;
  const auto web = folder.path() / "web";
  std::filesystem::create_directories(web);
  {
    std::ofstream(web / "index.html") << "<!doctype html><title>Drillstone</title>";
  }
  auto stamp = [](int port) {
    auto answer = servertest::Post(port, "/timestamp", {{"timestamp", "timestamp"}});
    EXPECT_EQ(answer.status, 200);
    return answer.status == 200 ? std::stoll(answer.body) : 0;
  };
  const std::vector<std::string> args = {"--port", "0", "--data-dir", (folder.path() / "data").string(),
                                         "--log-level", "warn", "--web-root", web.string()};
  int64_t plain = 0;
  {
    ServerProcess server(args);
    const int port = server.Port();
    ASSERT_GT(port, 0) << server.Errors();
    auto page = servertest::Get(port, "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<!doctype html><title>Drillstone</title>");
    plain = stamp(port);
    EXPECT_EQ(server.Stop(SIGTERM), 0);
  }
  auto later = args;
  later.insert(later.end(), {"--clock-offset", "3600"});
  ServerProcess server(later);
  const int port = server.Port();
  ASSERT_GT(port, 0) << server.Errors();
  const int64_t ahead = stamp(port);
  EXPECT_GE(ahead - plain, 3600);
  EXPECT_LE(ahead - plain, 3630);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  EXPECT_NE(server.Errors().find("--clock-offset"), std::string::npos) << "the offset is said in the log";
}

}  // namespace
