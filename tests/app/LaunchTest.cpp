// The game executable as a player or a script starts it: one game per data folder, a script
// that cannot be read, where a start-up failure is told, and the window that opens where it
// was left.
#include "StartupError.h"

#include "persistence/DocumentLock.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Starts the game binary as real child processes and judges them by exit code and by what they
// write to standard error. A Game holds the write end of a pipe that is the child's standard
// input, so a child reading commands there goes on until that end closes. Wait closes it and
// collects the exit code; the destructor kills a child that nobody waited for. The LaunchTest
// fixture gives each test a fresh temporary folder for data, scripts and error files. The last
// test calls StartupError::Tell directly, without a process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Game {
  pid_t pid = -1;
  int input = -1;  // the game's standard input, while it runs
  fs::path errFile;

  // Starts the game headless; it plays the commands written to `input` until that closes.
  Game(const std::vector<std::string>& args, const fs::path& errTo) : errFile(errTo) {
    int fds[2];
    // On failure pid and input both stay -1, so the destructor has nothing to close or kill.
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // The child must not keep a copy of the write end: while one is open, its own standard input
    // never reaches end of file.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {DS_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so they are taken only once that vector has
    // stopped growing.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave pid undefined, so pid is put back to -1
    // for the destructor and the tests.
    if (posix_spawn(&pid, DS_GAME_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    input = fds[1];
  }
  ~Game() {
    if (input >= 0) ::close(input);
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // Closes its input and waits for its exit code.
  int Wait() {
    // Closing comes before waitpid: the other way round, a child still waiting for commands would
    // never exit. The -1 then keeps the destructor from closing the descriptor again.
    if (input >= 0) ::close(input);
    input = -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The process has been reaped and its number may be reused, so the destructor must not kill
    // it.
    pid = -1;
    // A death by signal is told as a shell tells it: SIGKILL (9) gives 137, which cannot pass for
    // the 0 or 1 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Err() const {
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

struct LaunchTest : ::testing::Test {
  fs::path root;
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "ds-launch-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(root); }
};

// The running game has taken its lock once its process number is in the lock file.
bool WaitForLock(const fs::path& data, pid_t pid) {
  // Waits at most 600 × 50 ms, about 30 seconds. A file that is missing or still empty fails the
  // read and is simply tried again.
  for (int i = 0; i < 600; ++i) {
    std::ifstream in(data / DocumentLock::kFileName);
    std::string text;
    if (in >> text && text == std::to_string(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST_F(LaunchTest, ASecondGameIsRefusedEvenWhenTheLockFileWasDeleted) {
  const fs::path data = root / "data";
  Game first({"--headless", "--quiet", "--data-dir", data.string()}, root / "first.err");
  ASSERT_GT(first.pid, 0);
  ASSERT_TRUE(WaitForLock(data, first.pid)) << first.Err();
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "lock file replaced" : "lock file deleted");
    fs::remove(data / DocumentLock::kFileName);
    // The temporary stream closes at the end of the statement, so the false process number is on
    // disk before the second game starts.
    if (replaced) std::ofstream(data / DocumentLock::kFileName) << "1";
    Game second({"--headless", "--quiet", "--data-dir", data.string()}, root / "second.err");
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.Err().find("Drillstone is already running"), std::string::npos) << second.Err();
    EXPECT_NE(second.Err().find(data.string()), std::string::npos) << second.Err();
  }
  EXPECT_EQ(first.Wait(), 0) << first.Err();
  // Free again once the first has gone.
  Game third({"--headless", "--quiet", "--data-dir", data.string()}, root / "third.err");
  EXPECT_EQ(third.Wait(), 0) << third.Err();
}

TEST_F(LaunchTest, AScriptThatIsAFolderOrMissingIsAnError) {
  const fs::path data = root / "data";
  fs::create_directories(root / "scripts");
  for (const fs::path& script : {root / "scripts", root / "no-such-script"}) {
    SCOPED_TRACE(script.string());
    Game game({"--headless", "--quiet", "--data-dir", data.string(), "--script", script.string()}, root / "game.err");
    EXPECT_EQ(game.Wait(), 1);
    EXPECT_NE(game.Err().find("cannot read script " + script.string()), std::string::npos) << game.Err();
  }
  // With the same data folder and a readable script the game exits with 0, so the errors above
  // came from the script path alone.
  std::ofstream(root / "scripts" / "ok.txt") << "advance 0.5\nstate\n";
  Game game({"--headless", "--quiet", "--data-dir", data.string(), "--script", (root / "scripts" / "ok.txt").string()}, root / "game.err");
  EXPECT_EQ(game.Wait(), 0) << game.Err();
}

// The game in a window (on SDL's dummy video driver in the test run, one 1024 × 768 display),
// closed by the desktop: it returns the window's place and size as it opened.
nlohmann::json PlayInAWindow(const fs::path& root, const fs::path& data, const std::string& name) {
  Game game({"--data-dir", data.string(), "--set", "GameControl.FinishTutorial=true"}, root / (name + ".err"));
  EXPECT_GT(game.pid, 0);
  bool open = false;
  for (int i = 0; i < 600 && !open; ++i) {
    open = game.Err().find("window: ") != std::string::npos;
    if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(open) << game.Err();
  ::kill(game.pid, SIGTERM);  // as closing the window does
  EXPECT_EQ(game.Wait(), 0) << game.Err();
  std::ifstream in(data / "prefs.json");
  auto prefs = nlohmann::json::parse(in, nullptr, false);
  if (!prefs.is_object()) return nullptr;
  nlohmann::json window;
  for (const char* key : {"windowX", "windowY", "windowWidth", "windowHeight"}) window.push_back(prefs.value(key, nlohmann::json()));
  return window;
}

TEST_F(LaunchTest, TheWindowOpensWhereItWasLeftWhileThatIsOnADisplay) {
  const fs::path data = root / "data";
  // The largest window of the canvas's shape that leaves room for a title bar on 1024 × 768.
  const nlohmann::json fit = {309, 40, 405, 720};
  EXPECT_EQ(PlayInAWindow(root, data, "first"), fit) << "a first start fits the display";
  auto remember = [&](const nlohmann::json& window) {
    std::ifstream in(data / "prefs.json");
    auto prefs = nlohmann::json::parse(in, nullptr, false);
    in.close();
    if (!prefs.is_object()) prefs = nlohmann::json::object();
    const char* keys[] = {"windowX", "windowY", "windowWidth", "windowHeight"};
    for (size_t i = 0; i < 4; ++i) prefs[keys[i]] = window[i];
    std::ofstream(data / "prefs.json") << prefs.dump();
  };
  remember({30, 50, 270, 480});
  EXPECT_EQ(PlayInAWindow(root, data, "moved"), (nlohmann::json{30, 50, 270, 480})) << "where the player left it";
  remember({-2000, 50, 270, 480});
  EXPECT_EQ(PlayInAWindow(root, data, "gone"), fit) << "left on a display that is not there any more";
}

TEST(StartupError, IsShownInABoxWhenTheGameWasToOpenAWindow) {
  for (bool window : {true, false}) {
    std::ostringstream err;
    std::vector<std::pair<std::string, std::string>> boxes;
    StartupError::Tell("Cannot use the data folder /x: Permission denied", window, err, [&](const std::string& title, const std::string& text) {
      boxes.emplace_back(title, text);
      return true;
    });
    EXPECT_EQ(err.str(), "drillstone: Cannot use the data folder /x: Permission denied\n");
    ASSERT_EQ(boxes.size(), window ? 1u : 0u);
    if (window) EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>{"Drillstone", "Cannot use the data folder /x: Permission denied"}));
  }
}

}  // namespace
