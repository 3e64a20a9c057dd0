// The start-up order's last step tells the player about a save that could not be read.
#include "support/ScenarioGame.h"

#include "text/TextUnit.h"

#include <filesystem>
#include <fstream>

namespace {

using testing_support::ScenarioGame;

TEST(MainController, ADamagedSaveIsKeptAsideAndThePlayerIsTold) {
  ScenarioGame game("damaged-save");
  // Quitting saves, so it has to come before the file is overwritten.
  game.Do("quit");
  {
    // The stream lives in its own block so that it is closed, and its bytes written out, before
    // the restart reads the file.
    std::ofstream damaged(game.dataDir() / "data.bin", std::ios::binary | std::ios::trunc);
    damaged << "not a save at all";
  }
  game.Do("restart");
  game.UntilStarted();
  game.Do("frames 30");
  auto s = game.State();
  EXPECT_TRUE(s["save"]["damagedFile"]);
  EXPECT_EQ(s["popup"]["shown"]["message"], TextUnit::GetText(StringFileName::defaults, "saveDamaged"));
  EXPECT_EQ(s["currency"]["gold"], "20000") << "an empty record: a new game";
  bool keptAside = false;
  for (const auto& f : std::filesystem::directory_iterator(game.dataDir())) {
    // Only the start of the name is compared, whatever follows the dash. The |= keeps a match
    // found earlier in the listing.
    keptAside |= f.path().filename().string().find("data.bin.damaged-") == 0;
  }
  EXPECT_TRUE(keptAside);
}

}  // namespace
