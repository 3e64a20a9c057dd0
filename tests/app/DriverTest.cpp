/*
 * Plays a headless game through the text commands of its driver and checks which lines are
 * accepted, what they change and what the error stream says about the refused ones. All tests but
 * one build a Driven, which readies settings and document folder, starts the host and holds the
 * two streams the driver writes to; the test of the shown buttons goes through GameSteps instead.
 * A command goes in by Execute, or a whole script by Run, and its effect is read back as JSON from
 * the `state` command. Settings and document folder are process-wide, so only one game should be
 * alive at a time.
 */
#include "HeadlessDriver.h"
#include "Host.h"
#include "support/GameSteps.h"
#include "support/TempFolder.h"

#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A headless game in a fresh document folder, driven by command lines.
struct Driven {
  // Members are initialised in the order declared: the folder has to exist before `dir` is worked
  // out from its path, and it is destroyed last, after driver and host.
  testing_support::TempFolder folder;
  std::filesystem::path dir;
  // Declared before `driver`, whose initialiser takes both streams.
  std::ostringstream out, err;
  HeadlessHost host;
  HeadlessDriver driver{host, out, err};

  // Prepare runs while `dir` is initialised, before the host is even constructed, so settings and
  // document folder are in place by the time Start is called.
  explicit Driven(const std::string& name) : folder("driver-" + name), dir(Prepare(folder.path())) { host.Start(); }
  // Static because it runs while the object is still half built and may not touch the members
  // after `dir`. It returns its argument only so that it can serve as the initialiser.
  static std::filesystem::path Prepare(const std::filesystem::path& d) {
    engine::assets::SetDir(DS_ASSET_DIR);
    engine::Settings::Get().LoadFile(engine::assets::Path("settings.json"));
    // Free play: these tests tap the interface, which the first-play tutorial switches off.
    engine::Settings::Get().Override("GameControl.FinishTutorial=true");
    engine::Platform::Get().SetDocumentFolder(d);
    return d;
  }
  // Empties `out` first so that the parser sees this one answer and nothing printed earlier; a
  // test that wants older output must read it before calling this. `err` is left as it was, so a
  // message can still be examined after a State call.
  nlohmann::json State() {
    out.str("");
    EXPECT_TRUE(driver.Execute("state"));
    return nlohmann::json::parse(out.str());
  }
};

TEST(HeadlessDriver, ReachesTheGameSceneAndWritesAScreenshot) {
  Driven d("screenshot");
  ASSERT_TRUE(d.driver.Execute("advance 2"));
  auto s = d.State();
  EXPECT_EQ(s["scene"], "Game");
  // The clock starts with the game, so the two seconds include the loading scene. The tolerance
  // allows for rounding when many frame steps are added up.
  EXPECT_NEAR(s["time"].get<double>(), 2.0, 1e-9);
  auto shot = d.dir / "shot.png";
  ASSERT_TRUE(d.driver.Execute("screenshot " + shot.string()));
  // file_size throws when the file is missing, so this line also proves that the picture was
  // written.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST(HeadlessDriver, BadCommandsAreReportedNotRun) {
  Driven d("errors");
  ASSERT_TRUE(d.driver.Execute("advance 2"));
  struct Case {
    const char* line;
    const char* says = "";
  };
  // The canvas runs from 0 up to but not including 720 and 1280: x = 720 is refused here, while
  // 0,0 and 719.5,1279.5 are accepted at the end of the test. A drag is refused if either end is
  // bad, so the rows put the bad point first in some and second in others.
  const Case bad[] = {
      {"jump"}, {"advance"}, {"advance -1"}, {"advance 1 0"}, {"frames x"}, {"tap"}, {"tap no/such/node"}, {"drag 1,1"},
      {"drag 1,1 2,2 0"}, {"drag 1,1 2,2 1.5"}, {"drag 1,1 2,2 121"}, {"key front"}, {"state now"}, {"kill now"},
      // Only where a player could touch: on the canvas, on what is shown.
      {"tap -1,5", "outside the 720x1280 canvas"}, {"tap 720,5", "outside"}, {"tap 5,1280", "outside"}, {"tap 1e30,5", "outside"},
      {"drag 2000,1 2,2", "outside"}, {"drag board/cell0 360,-4", "outside"},
      {"tap ufo/saucer", "'ufo/saucer' is hidden"}, {"tap ufo/saucer/art", "'ufo/saucer' above it is hidden"},
      {"tap shopPanel/box/close", "a closed panel"}, {"drag board/cell0 shopPanel/box/close", "a closed panel"},
  };
  const auto before = d.State();
  for (const auto& c : bad) {
    // Without this, a message left by an earlier row could satisfy the check for the present one.
    d.err.str("");
    EXPECT_FALSE(d.driver.Execute(c.line)) << c.line;
    EXPECT_NE(d.err.str().find(c.says), std::string::npos) << c.line << ": " << d.err.str();
  }
  // One comparison after the loop is enough: the frame count only has to differ once for a refused
  // line to have run something.
  EXPECT_EQ(d.State()["frame"], before["frame"]) << "a refused command runs no frame";
  EXPECT_TRUE(d.driver.Execute("# a comment"));
  EXPECT_TRUE(d.driver.Execute(""));
  EXPECT_TRUE(d.driver.Execute("tap 0,0"));
  EXPECT_TRUE(d.driver.Execute("tap 719.5,1279.5")) << "the canvas's last point";
}

TEST(HeadlessDriver, AListScrolledOutOfViewIsNotTapped) {
  Driven d("clipped");
  ASSERT_TRUE(d.driver.Execute("advance 2"));
  ASSERT_TRUE(d.driver.Execute("tap bottombar/shop"));
  ASSERT_TRUE(d.driver.Execute("advance 0.6"));
  auto cells = d.State()["shopPanel"]["cells"];
  // With a single cell, the first and the last would be the same button and the two taps below
  // would contradict each other.
  ASSERT_GE(cells.size(), 2u);
  // The list builds a cell more than it shows, below its bottom edge.
  std::string below = cells.back()["button"];
  d.err.str("");
  EXPECT_FALSE(d.driver.Execute("tap " + below));
  EXPECT_NE(d.err.str().find("out of view"), std::string::npos) << d.err.str();
  // The counterpart: a path from the same list is accepted while its cell is in view, so the
  // refusal above is about position and not about the form of the path.
  EXPECT_TRUE(d.driver.Execute("tap " + cells[0]["button"].get<std::string>())) << d.err.str();
}

TEST(HeadlessDriver, OneCommandEndsInSecondsOfWallTime) {
  Driven d("bounds");
  ASSERT_TRUE(d.driver.Execute("advance 0.5"));
  const double time = d.State()["time"];
  // Rows sit just past one bound while keeping the others where they can. 600 s at 61 a second is
  // 36600 frames, over 36000 although the seconds are allowed; 31536000 s at 0.001 is only 31536
  // frames, but far over 600 s. A game year is 365 × 86400 = 31536000 s, so 31536001 is the first
  // whole number refused.
  struct Case {
    const char* line;
    const char* says;
  };
  // While the game runs: ten minutes of play and ten minutes' frames at 60 a second at most.
  const Case cases[] = {
      {"advance 1e300", "a game year"},        {"advance 1000000000", "a game year"}, {"advance 31536001 1", "a game year"},
      {"advance 1e400", "a game year"},        {"advance nan", "a game year"},        {"advance inf", "a game year"},
      {"advance -inf", "a game year"},         {"advance 1 nan", "FPS"},              {"advance 1 1e9", "FPS"},
      {"advance 601", "at most 600 s"},        {"advance 600.5 10", "at most 600 s"},  {"advance 31536000 0.001", "at most 600 s"},
      {"advance 600 61", "36000 frames"},      {"advance 40 1000", "36000 frames"},    {"frames 36001", "from 0 to 36000"},
      {"frames 1892160000", "from 0 to 36000"}, {"frames 1e300", "from 0 to 36000"},   {"frames nan", "from 0 to 36000"},
      {"frames -1", "from 0 to 36000"},        {"frames 1.5", "whole number"},
  };
  for (const auto& c : cases) {
    d.err.str("");
    EXPECT_FALSE(d.driver.Execute(c.line)) << c.line;
    EXPECT_NE(d.err.str().find(c.says), std::string::npos) << c.line << ": " << d.err.str();
  }
  // Exact equality is right for a double here: if no frame ran, nothing was added to it.
  EXPECT_EQ(d.State()["time"], time) << "nothing ran";
  // 600 × 60 = 36000, so this sits exactly on both limits and shows that they are inclusive.
  ASSERT_TRUE(d.driver.Execute("advance 600")) << d.err.str();
  EXPECT_NEAR(d.State()["time"].get<double>(), time + 600, 1e-6) << "ten minutes at 60 frames a second is within both bounds";
  // Paused, time moves without frames: up to a game year at once.
  ASSERT_TRUE(d.driver.Execute("pause"));
  // The year bound holds during a pause too; only the limits on seconds and frames of play are
  // lifted. At 1000 a second the last line would otherwise ask for 31536000000 frames.
  EXPECT_FALSE(d.driver.Execute("advance 1e300"));
  EXPECT_TRUE(d.driver.Execute("advance 31536000"));
  EXPECT_TRUE(d.driver.Execute("advance 31536000 1000"));
}

TEST(HeadlessDriver, PausedOrClosedGamesOnlyMoveTheClock) {
  Driven d("pause");
  ASSERT_TRUE(d.driver.Execute("advance 1"));
  int64_t frame = d.State()["frame"];
  ASSERT_TRUE(d.driver.Execute("pause"));
  ASSERT_TRUE(d.driver.Execute("advance 600"));
  EXPECT_EQ(d.State()["frame"], frame);
  // `advance` is accepted during a pause because it can move the clock alone, but `frames` asks
  // for frames, which a paused game does not run.
  EXPECT_FALSE(d.driver.Execute("frames 1"));
  ASSERT_TRUE(d.driver.Execute("resume"));
  ASSERT_TRUE(d.driver.Execute("frames 1"));
  auto s = d.State();
  EXPECT_EQ(s["frame"], frame + 1);
  // The two clocks part here: real time has the 600 paused seconds, game time only the first
  // second and one frame.
  EXPECT_GT(s["realTime"].get<double>(), 600.0);
  EXPECT_LT(s["time"].get<double>(), 2.0) << "game time does not run in the background";
  ASSERT_TRUE(d.driver.Execute("quit"));
  EXPECT_EQ(d.State()["running"], false);
  // A closed game still answers `state`, but refuses input until `restart`.
  EXPECT_FALSE(d.driver.Execute("tap 10,10"));
  ASSERT_TRUE(d.driver.Execute("restart"));
  ASSERT_TRUE(d.driver.Execute("frames 1"));
  EXPECT_EQ(d.State()["scene"], "Loading");
}

}  // namespace

namespace {

// A kill ends the game as the system ends a process: no quit signal, so no quit save.
TEST(HeadlessDriver, AKilledGameSavesNothingAndRestartsFromItsFiles) {
  Driven d("kill");
  ASSERT_TRUE(d.driver.Execute("advance 3"));
  std::string buy = d.State()["quickBuy"]["buttons"][0]["node"];
  ASSERT_TRUE(d.driver.Execute("tap " + buy));
  // Asserted rather than expected: unless the drill was really bought, its absence after the
  // restart would prove nothing.
  ASSERT_EQ(d.State()["board"]["cells"][0]["level"], 1);
  ASSERT_TRUE(d.driver.Execute("kill"));
  EXPECT_EQ(d.State()["running"], false);
  EXPECT_FALSE(d.driver.Execute("kill"));
  ASSERT_TRUE(d.driver.Execute("restart"));
  ASSERT_TRUE(d.driver.Execute("advance 3"));
  // An empty cell has no "level" key at all, so the test is for the key and not for a zero.
  EXPECT_FALSE(d.State()["board"]["cells"][0].contains("level")) << "bought after the last save";
  // The same purchase again, now ended by `quit`, so the way the game ends is what separates the
  // two results. The path read before the kill is reused and must still name the button after a
  // restart.
  ASSERT_TRUE(d.driver.Execute("tap " + buy));
  ASSERT_TRUE(d.driver.Execute("quit"));
  ASSERT_TRUE(d.driver.Execute("restart"));
  ASSERT_TRUE(d.driver.Execute("advance 3"));
  EXPECT_EQ(d.State()["board"]["cells"][0]["level"], 1) << "a quit saves";
}

TEST(HeadlessDriver, KeepGoingReportsAFailedCommandAndRunsTheRest) {
  for (bool keepGoing : {false, true}) {
    Driven d(keepGoing ? "keep-going" : "strict");
    d.driver.keepGoing = keepGoing;
    std::istringstream script("advance 1\ntap no/such/node\nstate\n");
    int code = d.driver.Run(script);
    EXPECT_EQ(code, 2) << "a failed command fails the run either way";
    EXPECT_NE(d.err.str().find("no node 'no/such/node'"), std::string::npos);
    // Compares two truths, so it checks both ways: the strict run must not print a state, and the
    // run that goes on must.
    EXPECT_EQ(d.out.str().find("\"scene\"") != std::string::npos, keepGoing) << "the state after the failure runs only when going on";
  }
}

TEST(HeadlessDriver, TheStateNamesEveryButtonItListsByAPathTheDriverTaps) {
  Driven d("button-paths");
  ASSERT_TRUE(d.driver.Execute("advance 3"));
  auto s = d.State();
  std::string buy = s["quickBuy"]["buttons"][0]["node"];
  ASSERT_TRUE(d.driver.Execute("tap " + buy)) << d.err.str();
  EXPECT_EQ(d.State()["board"]["cells"][0]["level"], 1) << "the quick-buy button at its path bought a drill";
  ASSERT_TRUE(d.driver.Execute("tap bottombar/shop"));
  ASSERT_TRUE(d.driver.Execute("advance 0.6"));
  std::string cellButton = d.State()["shopPanel"]["cells"][0]["button"];
  EXPECT_TRUE(d.driver.Execute("tap " + cellButton)) << d.err.str();
  // Cell 0 already holds the first drill, so the second purchase lands in cell 1.
  EXPECT_EQ(d.State()["board"]["cells"][1]["level"], 1) << "and the shop cell's button at its path another";
}


// `state` lists every button a player sees by the path `tap` takes: the bottom bar's, and each
// panel's close, advert and fairystone buttons and the pop-up's, while they show; a
// button of a closed panel is not listed.
TEST(HeadlessDriver, TheStateListsEveryShownButtonByItsPath) {
  using testing_support::GameSteps;
  // `open` brings a fresh game to the screen in question, and `shown` lists paths that must be
  // among the buttons there, not the full list. Where a panel has a close button, its path must
  // come first, since the tap at the end of the loop looks only at the front.
  struct Case {
    const char* what;
    std::function<void(GameSteps&)> open;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the main screen", [](GameSteps&) {},
       {"bottombar/shop", "bottombar/upgrade", "bottombar/achievement", "bottombar/speed", "bottombar/buy/content/button0", "topbar/settings",
        "sort"}},
      {"the shop", [](GameSteps& g) { g.Do("tap bottombar/shop"); }, {"shopPanel/box/close", "shopPanel/box/list/content/cell0/gold"}},
      {"the upgrades", [](GameSteps& g) { g.Do("tap bottombar/upgrade"); },
       {"upgradePanel/box/close", "upgradePanel/box/sale/buy", "upgradePanel/box/restTime/buy"}},
      {"the quests", [](GameSteps& g) { g.Do("tap bottombar/achievement"); }, {"achievementPanel/box/close"}},
      {"double speed", [](GameSteps& g) { g.Do("tap bottombar/speed"); },
       {"doubleSpeedPanel/box/close", "doubleSpeedPanel/box/ad", "doubleSpeedPanel/box/fairystone"}},
      {"the UFO's reward", [](GameSteps& g) { g.OpenUfoReward(); }, {"ufoPanel/box/close", "ufoPanel/box/ad", "ufoPanel/box/fairystone"}},
      {"the quit question", [](GameSteps& g) { g.Do("key back"); }, {"popup/box/yes", "popup/box/no"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each row, so no panel left open by the row before can cover the next screen.
    GameSteps g("driver-buttons");
    c.open(g);
    g.Do("advance 0.8");
    const auto s = g.State();
    const std::vector<std::string> buttons = s["buttons"];
    for (const std::string& path : c.shown) {
      EXPECT_NE(std::find(buttons.begin(), buttons.end(), path), buttons.end()) << path << " is not among " << s["buttons"];
    }
    if (std::string(c.what) == "the main screen") {
      EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "shopPanel/box/close"), buttons.end()) << "a closed panel's button";
      EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "locked0"), buttons.end()) << "the locked look under an open cell";
      EXPECT_NE(std::find(buttons.begin(), buttons.end(), "locked5"), buttons.end()) << "a locked cell";
    } else {
      EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "bottombar/shop"), buttons.end()) << "under the panel's dimmer";
    }
    // Each one listed is a node that `tap` takes (the closes and the pop-up's no change nothing
    // else; the rest are only looked up).
    for (const std::string& path : buttons) EXPECT_NE(g.app().scene()->Find(path), nullptr) << path;
    // Empty for the main screen and the quit question, whose first paths are no close buttons;
    // those rows skip the tap.
    const std::string close = c.shown.front().find("/close") != std::string::npos ? c.shown.front() : "";
    if (!close.empty()) EXPECT_TRUE(g.TryDo("tap " + close)) << close;
  }
}

// A mistyped node is refused with the known paths nearest to it.
TEST(HeadlessDriver, AnUnknownNodeIsAnsweredWithTheNearestKnownPaths) {
  Driven d("nearest");
  ASSERT_TRUE(d.driver.Execute("advance 2"));
  struct Case {
    const char* line;
    const char* names;
  };
  // The misses differ in kind: a letter dropped from the last part, a last part given without its
  // parent, and a drag of which only the starting node is misspelt.
  const Case cases[] = {
      {"tap bottombar/shp", "bottombar/shop"},
      {"tap shopPanel/box/clos", "shopPanel/box/close"},
      {"tap upgrade", "bottombar/upgrade"},
      {"drag board/cel3 field", "board/cell3"},
  };
  for (const Case& c : cases) {
    d.err.str("");
    EXPECT_FALSE(d.driver.Execute(c.line)) << c.line;
    const std::string said = d.err.str();
    EXPECT_NE(said.find("nearest: "), std::string::npos) << said;
    EXPECT_NE(said.find(c.names), std::string::npos) << c.line << ": " << said;
  }
}

}  // namespace
