// A whole game's life: the first run, and a quit and restart that bring everything back.
#include "support/GameSteps.h"

#include "persistence/SaveData.h"

namespace {

using testing_support::GameSteps;
using testing_support::ScenarioGame;

TEST(GameLifecycle, FirstRunStartsWithTheStartingGoldLevelOneAndFourCells) {
  ScenarioGame game("first-run");
  game.UntilStarted();
  auto s = game.State();
  EXPECT_EQ(s["currency"]["gold"], "20000");
  EXPECT_EQ(s["level"]["level"], 1);
  EXPECT_EQ(s["stage"]["stage"], 1);
  EXPECT_EQ(s["level"]["cells"], 4);
  EXPECT_EQ(s["level"]["slots"], 2);
  EXPECT_EQ(s["field"]["label"], "0/2");
  int active = 0;
  for (const auto& c : s["board"]["cells"]) active += c["active"].get<bool>();
  EXPECT_EQ(active, 4);
}

TEST(GameLifecycle, AQuitAndRestartBringsEverythingBack) {
  GameSteps b("restart");
  b.PutDrills({3, 3, 2});
  b.Do("drag board/cell0 board/cell1");  // a level 4
  b.CloseCelebrations();
  b.Do("drag board/cell1 field");
  b.Do("advance 2");
  auto before = b.State();
  b.Do("quit");
  b.Do("restart");
  b.UntilStarted();
  b.Do("advance 0.6");
  auto after = b.State();
  EXPECT_EQ(after["board"]["cells"], before["board"]["cells"]);
  EXPECT_EQ(after["field"]["inUse"], 1) << "the working drill restarts";
  EXPECT_EQ(after["level"]["exp"], before["level"]["exp"]);
  EXPECT_EQ(after["board"]["maxDrillLevel"], before["board"]["maxDrillLevel"]);
  EXPECT_GE(BigInt::FromString(after["currency"]["gold"].get<std::string>()), BigInt::FromString(before["currency"]["gold"].get<std::string>()));
}

}  // namespace

namespace {

// The document and JSON stores stand in the game scene: no feature uses them, yet they load,
// save on pause and after a restart read back what they wrote.
TEST(GameLifecycle, TheDocumentStoresLoadAndSaveInTheGameScene) {
  ScenarioGame game("documents");
  game.UntilStarted();
  auto d = game.State()["documents"];
  EXPECT_TRUE(d["saveData"]["dataReady"]);
  EXPECT_TRUE(d["saveFile"]["saving"]);
  SaveData::setInt("settingsCheck", 7, "seven");
  game.Do("pause");
  game.Do("resume");
  EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "saveData.txt"));
  EXPECT_TRUE(std::filesystem::exists(game.dataDir() / "saveFile.txt"));
  EXPECT_FALSE(engine::Platform::Get().prefs().GetString("datafile").empty());
  game.Do("quit");
  game.Do("restart");
  game.UntilStarted();
  d = game.State()["documents"];
  EXPECT_EQ(d["saveData"]["categories"], nlohmann::json({"settingsCheck"}));
  EXPECT_EQ(SaveData::getInt("settingsCheck", "seven"), 7);
}

}  // namespace
