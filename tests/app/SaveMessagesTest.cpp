// What the player is told about the save file, played headless: a save that fails on a full
// disk (injected, see tests/persistence/DiskFault.h) and a save written by a newer version.
#include "support/ScenarioGame.h"

#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/Base64.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/DiskFault.h"
#include "text/TextUnit.h"

#include <fstream>

namespace {

using testing_support::ScenarioGame;

std::string Text(const char* key) { return TextUnit::GetText(StringFileName::defaults, key); }

nlohmann::json Shown(ScenarioGame& game) { return game.State()["popup"]["shown"]; }

TEST(SaveMessages, AFailingSaveIsShownOnceAndTheGameGoesOn) {
  ScenarioGame game("save-fails");
  game.UntilStarted();
  game.Do("advance 1");
  ASSERT_TRUE(Shown(game).is_null());
  {
    disk_fault::Full full;
    game.Do("pause");  // the pause save fails
    game.Do("resume");
    game.Do("advance 0.5");
    auto s = game.State();
    EXPECT_EQ(s["popup"]["shown"]["message"], Text("saveFailed"));
    EXPECT_EQ(s["save"]["saveFailing"], true);
    game.Do("tap popup/box/ok");
    game.Do("advance 0.5");
    ASSERT_TRUE(Shown(game).is_null());
    // More failing saves: the periodic one and another pause. Nothing more is shown.
    game.Do("advance 11");
    game.Do("pause");
    game.Do("resume");
    game.Do("advance 0.5");
    s = game.State();
    EXPECT_TRUE(s["popup"]["shown"].is_null()) << s["popup"];
    EXPECT_EQ(s["popup"]["queue"], 0);
  }
  // Room again: the next save succeeds and says nothing; the game played on all along.
  game.Do("pause");
  game.Do("resume");
  game.Do("advance 0.5");
  auto s = game.State();
  EXPECT_TRUE(s["popup"]["shown"].is_null()) << s["popup"];
  EXPECT_EQ(s["save"]["saveFailing"], false);
  EXPECT_GT(s["time"].get<double>(), 13.0);
}

TEST(SaveMessages, ASaveFromANewerVersionIsToldApartFromADamagedOne) {
  struct Case {
    const char* name;
    bool withBackup;
    const char* message;
  };
  for (const Case& c : {Case{"no backup", false, "saveNewer"}, Case{"a backup of this version", true, "saveNewerRestored"}}) {
    SCOPED_TRACE(c.name);
    ScenarioGame game(std::string("newer-save-") + (c.withBackup ? "backup" : "alone"));
    game.UntilStarted();
    game.Do("quit");
    const auto dir = game.dataDir();
    if (!c.withBackup) std::filesystem::remove(dir / "data.bin.bak");
    BinaryData progress;
    progress._intVal["lvDatalv"] = 3;
    const std::string newer = AES::Encrypt(Base64::Encode(SaveFileFormat::WrapPayload(SaveFileFormat::EncodePayload(progress), 2)), AES::aesKey());
    std::ofstream(dir / "data.bin", std::ios::binary | std::ios::trunc) << newer;

    game.Do("restart");
    game.UntilStarted();
    game.Do("frames 30");
    auto s = game.State();
    EXPECT_EQ(s["popup"]["shown"]["message"], Text(c.message));
    EXPECT_EQ(s["save"]["newerVersion"], true);
    EXPECT_EQ(s["save"]["restoredFromBackup"], c.withBackup);
    // Kept aside untouched, as a damaged file is.
    int kept = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      if (f.path().filename().string().rfind("data.bin.damaged-", 0) != 0) continue;
      ++kept;
      EXPECT_EQ(engine::ReadFile(f.path()), newer);
    }
    EXPECT_EQ(kept, 1);
  }
}

}  // namespace
