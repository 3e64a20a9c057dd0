// Test folders never clash: each helper object gets a folder nothing else holds, and removing
// it touches no other.
#include "ScenarioGame.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::ScenarioGame;
using testing_support::TempFolder;

TEST(TempFolder, EachOfOneLabelIsNewAndEmptyAndGoesWithItsObjectAlone) {
  fs::path first, second;
  {
    TempFolder a("twin");
    first = a.path();
    std::ofstream(a / "kept.txt") << "a's";
    {
      TempFolder b("twin");
      second = b.path();
      EXPECT_NE(first, second);
      EXPECT_TRUE(fs::is_directory(second));
      EXPECT_TRUE(fs::is_empty(second)) << "a new folder, not the other one's";
      std::ofstream(b / "gone.txt") << "b's";
    }
    EXPECT_FALSE(fs::exists(second)) << "removed with what it held";
    EXPECT_TRUE(fs::exists(first / "kept.txt")) << "the other one is left alone";
  }
  EXPECT_FALSE(fs::exists(first));
}

TEST(ScenarioGame, TwoGamesOfOneNameInOneProcessKeepTheirOwnFolders) {
  ScenarioGame a("twin");
  a.UntilStarted();
  a.Do("quit");  // saved on the way out; no live components are left for the second game
  ASSERT_TRUE(fs::exists(a.dataDir() / "data.bin"));
  std::ofstream(a.dataDir() / "first-game.txt") << "only the first game's folder holds this";
  ScenarioGame b("twin");
  b.UntilStarted();
  EXPECT_NE(a.dataDir(), b.dataDir());
  EXPECT_TRUE(fs::exists(a.dataDir() / "data.bin")) << "the second game's start removed nothing of the first one's";
  EXPECT_TRUE(fs::exists(a.dataDir() / "first-game.txt"));
  EXPECT_FALSE(fs::exists(b.dataDir() / "first-game.txt"));
}

}  // namespace
