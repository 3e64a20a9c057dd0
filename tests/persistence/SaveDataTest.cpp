/*
 * Tests how SaveData keeps its document: which text it builds, when that text reaches saveData.txt
 * and the two preference copies, and what is read back, restored or refused. A test changes the
 * document through static calls, moves time or the app's pause, resume and quit through TestApp,
 * then deciphers what is on disk. Run() creates the app and sets the store pointer, so it must
 * come before any use of either; a second Run() in the same test plays a restart on the same
 * folder.
 */
#include "persistence/SaveData.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "persistence/AES.h"
#include "persistence/FileSystem.h"
#include "tests/persistence/SaveTestFolder.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using engine::log::Level;
using testing_support::TestApp;
using Json = SaveData::Json;
namespace fs = std::filesystem;

// Counts raises of a static event while the test runs.
struct Listen {
  int count = 0;
  engine::Subscription subscription;
  // The handler captures this object's address, so a Listen has to stay where it was built. It
  // counts first and then runs the extra action, which lets a test change the document from inside
  // the event.
  explicit Listen(engine::Event<>& e, std::function<void()> also = {})
      : subscription(e.Subscribe([this, also] {
          ++count;
          if (also) also();
        })) {}
};

struct SaveDataTest : ::testing::Test {
  // Declared before the app, so it is destroyed after it: the app must be gone before the folder
  // it saves into.
  SaveTestFolder folder;
  std::unique_ptr<TestApp> t;
  SaveData* store = nullptr;

  // A new run of the game on the same folder, as after the process ended: the preference
  // store is read again from disk.
  SaveData& Run() {
    // The old app ends before the new one is built, so two stores never work on the same folder.
    // Pointers and references taken from the old store are invalid from here on.
    t.reset();
    engine::Platform::Get().SetDocumentFolder(folder.dir);
    t = std::make_unique<TestApp>([this](engine::Node& root) { store = root.Add<SaveData>(); });
    return *store;
  }
  ~SaveDataTest() override { t.reset(); }

  std::string FileBytes() const { return engine::ReadFile(folder / "saveData.txt").value_or("<missing>"); }
  // The deciphered document on disk.
  std::string OnDisk() const {
    auto bytes = engine::ReadFile(folder / "saveData.txt");
    // The placeholder keeps a missing file apart from an empty document, which would decipher to
    // an empty text.
    return bytes ? AES::Decrypt(*bytes, AES::aesKey()) : "<missing>";
  }
  // The deciphered preference copy as it is on disk (not in memory).
  std::string PrefOnDisk(std::string_view key) const {
    auto text = engine::ReadFile(folder / "prefs.json");
    if (!text) return "<missing>";
    auto prefs = nlohmann::json::parse(*text);
    if (!prefs.contains(key)) return "<missing>";
    return AES::Decrypt(prefs[std::string(key)].get<std::string>(), AES::aesKey());
  }
  // Gives one line of the document as it should stand on disk: Line("a", {{"k", "1"}}) is
  // a${"k":"1"}. Numbers and flags appear as JSON strings, because the setters store them as text.
  static std::string Line(std::string_view category, const Json& value) {
    return std::string(category) + "$" + value.dump();
  }
};

// The first line brings its own line feed after it, and every later line puts one before itself.
// One category therefore gives "a\n", and three give "a\n\nb\nc", with the empty line after the
// first alone.
TEST_F(SaveDataTest, LinesAreSeparatedSoTheFirstIsFollowedByAnEmptyLineAndNoneEndsTheDocument) {
  Run();
  EXPECT_EQ(SaveData::DataToStringNow(), "");
  SaveData::setInt("a", 1, "k");
  EXPECT_EQ(SaveData::DataToStringNow(), Line("a", {{"k", "1"}}) + "\n");
  SaveData::setString("b", "x", "k");
  // The index is appended to the key, so this is stored under "flag3".
  SaveData::setBool("c", true, "flag", 3);
  const std::string three = Line("a", {{"k", "1"}}) + "\n\n" + Line("b", {{"k", "x"}}) + "\n" + Line("c", {{"flag3", "True"}});
  EXPECT_EQ(SaveData::DataToStringNow(), three);
  store->SaveNow();
  EXPECT_EQ(OnDisk(), three);
  // The spread-out build gives the same text; a category holding null is left out of both.
  SaveData::data["nothing"] = nullptr;
  EXPECT_EQ(SaveData::DataToStringNow(), three);
  std::string built;
  store->dataToString([&](std::string text) { built = std::move(text); });
  // The build is spread over time and hands over its text through the callback at the end. At a
  // fifth of a second for each category, one second is enough even if the null one takes a turn.
  t->Run(1.0);
  EXPECT_EQ(built, three);
  SaveData::RemoveData("nothing");
  // Reading a category that is not there makes it, empty.
  EXPECT_EQ(SaveData::getInt("fresh", "none"), 0);
  EXPECT_EQ(SaveData::getString("fresh", "none"), "");
  EXPECT_NE(SaveData::DataToStringNow().find("\nfresh${}"), std::string::npos);
}

TEST_F(SaveDataTest, StoredValuesReadBackUnchangedAfterARestart) {
  Run();
  // A "$" and a line feed inside a value test the two separators of the document. The line must be
  // split at its first "$" only, and the line feed must be escaped by the JSON, or the value would
  // break the line in two.
  const std::string withDollars = "pri$ce: $5 {\"$\":1}\nsecond line \xea\xb3\xa8";
  SaveData::setString("shop", withDollars, "note");
  SaveData::setString("shop", std::nullopt, "none");
  SaveData::setInt("shop", -7, "count", 2);
  // This value needs 61 bits and a double keeps 53, so a detour through floating point would lose
  // the final 1.
  SaveData::setLong("shop", (int64_t{1} << 60) + 1, "big");
  SaveData::setFloat("shop", 0.1f, "f");
  SaveData::setDouble("shop", 1e-300, "d");
  SaveData::setBool("shop", true, "b");
  SaveData::setVector3("pos", {1.5f, -2, 0.1f}, "p");
  SaveData::SetArray("pos", Json::array({"1", "2"}), "list");
  SaveData::setData("pos", 2.5, "data");
  const std::string before = SaveData::DataToStringNow();
  store->SaveNow();
  Run();
  ASSERT_TRUE(store->dataReady);
  EXPECT_EQ(SaveData::DataToStringNow(), before);
  EXPECT_EQ(SaveData::getString("shop", "note"), withDollars);
  EXPECT_EQ(SaveData::getString("shop", "none"), "");
  EXPECT_EQ(SaveData::getInt("shop", "count2"), -7);
  EXPECT_EQ(SaveData::getLong("shop", "big"), (int64_t{1} << 60) + 1) << "every digit of a 64-bit value";
  EXPECT_EQ(SaveData::getFloat("shop", "f"), 0.1f);
  EXPECT_EQ(SaveData::getDouble("shop", "d"), 1e-300);
  EXPECT_TRUE(SaveData::getBool("shop", "b"));
  EXPECT_EQ(SaveData::getVector3("pos", "p"), (SaveData::Vector3{1.5f, -2, 0.1f}));
  EXPECT_EQ(SaveData::getArray("pos", "list"), Json::array({"1", "2"}));
  EXPECT_EQ(SaveData::getDouble("pos", "data"), 2.5);
  // getJSON hands out the value in its stored form, so a flag comes back as the text "True", not
  // as a JSON boolean.
  EXPECT_EQ(SaveData::getJSON("shop", "b"), Json("True"));
}

TEST_F(SaveDataTest, ReadsConvertWhatTheStoredValueHolds) {
  Run();
  struct Case {
    Json stored;
    int32_t asInt;
    int64_t asLong;
    double asDouble;
    bool asBool;
  };
  // Integer reads cut towards zero (-3.9 gives -3, not -4) and stop at the limits of their type:
  // 9223372036854775807 is exact as a long but reads as INT32_MAX as an int. A flag is true for
  // the word in any case or for a number other than zero. Whatever cannot be converted reads as 0
  // or false, without an exception.
  const Case cases[] = {
      {"42", 42, 42, 42, true},
      {"-3.9", -3, -3, -3.9, true},
      {"9223372036854775807", INT32_MAX, INT64_MAX, 9223372036854775807.0, true},
      {"1e30", INT32_MAX, INT64_MAX, 1e30, true},
      {"false", 0, 0, 0, false},
      {"TRUE", 0, 0, 0, true},
      {"not a number", 0, 0, 0, false},
      {"", 0, 0, 0, false},
      {7, 7, 7, 7, true},
      {-2.5, -2, -2, -2.5, true},
      {true, 1, 1, 1, true},
      {Json::object(), 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SaveData::SetArray("conv", c.stored, "v");  // any value, put as it is
    EXPECT_EQ(SaveData::getInt("conv", "v"), c.asInt) << c.stored;
    EXPECT_EQ(SaveData::getLong("conv", "v"), c.asLong) << c.stored;
    EXPECT_EQ(SaveData::getDouble("conv", "v"), c.asDouble) << c.stored;
    EXPECT_EQ(SaveData::getBool("conv", "v"), c.asBool) << c.stored;
  }
  // Beyond the float range a value reads as an infinity, as a conversion rounds it.
  for (const Json& big : {Json("1e39"), Json(1e39)}) {
    SaveData::SetArray("conv", big, "v");
    EXPECT_EQ(SaveData::getFloat("conv", "v"), HUGE_VALF) << big;
  }
}

TEST_F(SaveDataTest, ACategoryNameTheDocumentCannotCarryIsRefused) {
  Run();
  // "$" ends the category name and a line feed ends the line, so a name with either could not be
  // read back.
  SaveData::setInt("a$b", 1, "k");
  SaveData::setInt("line\nfeed", 1, "k");
  EXPECT_EQ(SaveData::getInt("a$b", "k"), 0);
  // Reading a missing category usually creates it, but a refused name must not enter the map that
  // way either.
  EXPECT_TRUE(SaveData::data.empty());
  EXPECT_TRUE(folder.Logged(Level::Error, "a$b"));
  // One that slipped into the map directly stays out of the text, which stays readable.
  SaveData::data["x$y"] = Json::object({{"k", "1"}});
  SaveData::setInt("ok", 1, "k");
  store->SaveNow();
  Run();
  EXPECT_TRUE(store->dataReady);
  EXPECT_EQ(SaveData::getInt("ok", "k"), 1);
  EXPECT_EQ(SaveData::data.count("x"), 0u);
}

TEST_F(SaveDataTest, TheAutomaticSaveBuildsOneCategoryEveryFifthOfASecondAfterTenSeconds) {
  Run();
  Listen saved(SaveData::DataSaveActualEvent);
  SaveData::setInt("a", 1, "k");
  SaveData::setInt("b", 2, "k");
  SaveData::setInt("c", 3, "k");
  const double dt = 1.0 / 64;  // exact steps, so the times below are exact too
  // Ends one step short of ten seconds, so the next single step is the one that starts the build.
  t->Run(10 - dt, dt);
  EXPECT_FALSE(fs::exists(folder / "saveData.txt"));
  t->Step(dt);  // 10 s: the build starts with "a"
  EXPECT_TRUE(store->nowMakeDataStr);
  // Meanwhile other code changes the document: "b" goes before its turn, "d" comes too late.
  SaveData::RemoveData("b");
  SaveData::setInt("d", 4, "k");
  store->SaveActucal();  // a second build is not started while one runs
  t->Run(0.58, dt);
  EXPECT_FALSE(fs::exists(folder / "saveData.txt")) << "three categories take 0.6 s";
  EXPECT_EQ(saved.count, 0);
  t->Run(0.1, dt);
  EXPECT_EQ(OnDisk(), Line("a", {{"k", "1"}}) + "\n\n" + Line("c", {{"k", "3"}}));
  EXPECT_EQ(saved.count, 1);
  EXPECT_FALSE(store->nowMakeDataStr);
  // The ten seconds count from the start of the last build, not from its end. The second build
  // runs from 20 s to 20.6 s and is done when this stops at about 20.7 s; counted from the end, it
  // would only just have begun.
  t->Run(10, dt);
  EXPECT_EQ(OnDisk(), Line("a", {{"k", "1"}}) + "\n\n" + Line("c", {{"k", "3"}}) + "\n" + Line("d", {{"k", "4"}}));
  EXPECT_EQ(saved.count, 2);
}

TEST_F(SaveDataTest, PauseAndResumeBothSaveAndFlushThePreferenceCopies) {
  Run();
  SaveData::setInt("a", 1, "k");
  t->app.Pause();
  EXPECT_EQ(OnDisk(), Line("a", {{"k", "1"}}) + "\n");
  EXPECT_EQ(PrefOnDisk("datafile"), OnDisk());
  EXPECT_EQ(PrefOnDisk("saveData"), OnDisk());
  SaveData::setInt("a", 2, "k");
  t->app.Resume();
  EXPECT_EQ(OnDisk(), Line("a", {{"k", "2"}}) + "\n");
  EXPECT_EQ(PrefOnDisk("datafile"), OnDisk());
  int pauseSaves = 0;
  // The resume save logs the same text as the pause save, so one pause and one resume give two
  // lines.
  for (const auto& [level, text] : folder.lines) pauseSaves += text == "pause save";
  EXPECT_EQ(pauseSaves, 2);
}

// A save comes every ten seconds, changed or not: a document that the file and both preference
// copies hold already is not written again, and the next save after a change writes all three.
TEST_F(SaveDataTest, OnlyAChangedDocumentIsWrittenAgain) {
  Run();
  SaveData::setInt("a", 1, "k");
  t->app.Pause();
  // A file is replaced by renaming a new one into place, which changes its inode. An unchanged
  // inode therefore shows that nothing was written, which comparing contents could not.
  const ino_t file = folder.Inode("saveData.txt"), prefs = folder.Inode("prefs.json");
  ASSERT_NE(file, 0u);
  ASSERT_NE(prefs, 0u);
  t->app.Resume();
  SaveData::setInt("a", 1, "k");  // the same value again
  // Eleven seconds cover the ten-second wait and the fifth of a second that one category takes to
  // build.
  t->Run(11);                     // an automatic save
  t->app.Pause();
  EXPECT_EQ(folder.Inode("saveData.txt"), file) << "rewritten without a change";
  EXPECT_EQ(folder.Inode("prefs.json"), prefs) << "the preference copies were written again";
  t->app.Resume();
  SaveData::setInt("a", 2, "k");
  t->Run(11);
  EXPECT_NE(folder.Inode("saveData.txt"), file);
  EXPECT_EQ(OnDisk(), Line("a", {{"k", "2"}}) + "\n");
  t->app.Pause();
  EXPECT_EQ(PrefOnDisk("datafile"), OnDisk());
  EXPECT_EQ(PrefOnDisk("saveData"), OnDisk());
}

TEST_F(SaveDataTest, QuitRaisesItsEventBeforeTheQuitSave) {
  Run();
  // The listener changes the document from inside the quit event. Its text can only be on disk
  // below if the event came before the save.
  Listen quitting(SaveData::ApplicationQuitEvent, [] { SaveData::setString("last", "words", "k"); });
  t->app.Quit();
  EXPECT_EQ(quitting.count, 1);
  EXPECT_EQ(OnDisk(), Line("last", {{"k", "words"}}) + "\n");
  EXPECT_EQ(PrefOnDisk("datafile"), OnDisk());
  EXPECT_TRUE(folder.Logged(Level::Info, "quit save"));
}

TEST_F(SaveDataTest, NothingIsSavedWhileRestricted) {
  engine::Settings::Get().Set("SaveData.dataSaveRestrict", true);
  Run();
  SaveData::setInt("a", 1, "k");
  // From here each way to save is tried in turn: the direct call, pause, resume, the automatic
  // save and quit.
  store->SaveNow();
  t->app.Pause();
  t->app.Resume();
  t->Run(11);
  t->app.Quit();
  EXPECT_FALSE(fs::exists(folder / "saveData.txt"));
  EXPECT_EQ(PrefOnDisk("datafile"), "<missing>");
}

TEST_F(SaveDataTest, AMissingFileFallsBackToThePreferenceCopy) {
  Run();
  SaveData::setString("a", "kept", "k");
  t->app.Pause();
  // The pause above has already written the preference copies, so they alone hold the document
  // now.
  fs::remove(folder / "saveData.txt");
  Run();
  EXPECT_TRUE(store->dataReady);
  EXPECT_EQ(SaveData::getString("a", "k"), "kept");
  // A file holding the text "null" counts as missing too.
  FileSystem::WriteFileWithEncrypt("saveData.txt", "null");
  Run();
  EXPECT_EQ(SaveData::getString("a", "k"), "kept");
}

TEST_F(SaveDataTest, AfterRestoreDataNothingWritesTheDocumentAgainAndTheGameClosesASecondLater) {
  Run();
  Listen saved(SaveData::DataSaveActualEvent);
  SaveData::setString("old", "game", "k");
  t->app.Pause();
  t->app.Resume();
  const std::string restored = Line("r", {{"k", "restored"}}) + "\n\n" + Line("s", {{"n", "2"}});
  // Started before the restore on purpose: this build holds the old game, and if it were allowed
  // to write when it finishes, it would undo the restore.
  store->SaveActucal();  // a build under way finishes after the restore
  ASSERT_TRUE(store->nowMakeDataStr);
  ASSERT_TRUE(store->RestoreData(AES::Encrypt(restored, AES::aesKey())));
  EXPECT_EQ(OnDisk(), restored);
  EXPECT_EQ(PrefOnDisk("datafile"), restored) << "the copies reach the disk without a quit save";
  EXPECT_EQ(PrefOnDisk("saveData"), restored);
  EXPECT_EQ(SaveData::getString("r", "k"), "restored");
  EXPECT_EQ(SaveData::data.count("old"), 0u);
  const std::string file = FileBytes();
  // The pause before the restore has logged its save already, so only the lines from here on may
  // be checked.
  const size_t linesBefore = folder.lines.size();

  SaveData::setString("r", "changed afterwards", "k");
  // The two runs enclose the closing time: nothing is requested after 0.9 s, and the request is
  // there after 1.1 s.
  t->Run(0.9);
  EXPECT_FALSE(t->app.quitRequested());
  t->Run(0.2);
  EXPECT_TRUE(t->app.quitRequested()) << "closed one second after the restore";
  t->Run(11);  // the 10-second routine
  t->app.Pause();
  t->app.Resume();
  store->SaveNow();
  store->ApplicationQuit();
  EXPECT_EQ(FileBytes(), file);
  EXPECT_EQ(PrefOnDisk("datafile"), restored);
  // The pause save before the restore did not raise this event, as it belongs to the automatic
  // build. Zero shows that the build under way at the restore never reached its write.
  EXPECT_EQ(saved.count, 0);
  for (size_t i = linesBefore; i < folder.lines.size(); ++i) {
    EXPECT_NE(folder.lines[i].second, "pause save");
    EXPECT_NE(folder.lines[i].second, "quit save");
  }
}

TEST_F(SaveDataTest, ARestoreTextThatIsNotADocumentChangesNothing) {
  struct Case {
    const char* name;
    std::function<std::string()> text;
  };
  // Each text fails at a different step: no text, no cipher text, the wrong key, no separator,
  // broken JSON, and a category given twice. The last is refused even though both lines are equal.
  const Case cases[] = {
      {"empty", [] { return std::string(); }},
      {"not cipher text", [] { return std::string("r${} plain"); }},
      {"another key", [] { return AES::Encrypt("r${}", std::string(16, 'K')); }},
      {"a line without $", [] { return AES::Encrypt("r{}", AES::aesKey()); }},
      {"bad JSON", [] { return AES::Encrypt("r${", AES::aesKey()); }},
      {"a repeated category", [] { return AES::Encrypt("r${}\n\nr${}", AES::aesKey()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run();
    SaveData::setString("old", "game", "k");
    store->SaveNow();
    const std::string file = FileBytes();
    EXPECT_FALSE(store->RestoreData(c.text()));
    EXPECT_EQ(FileBytes(), file);
    EXPECT_EQ(SaveData::getString("old", "k"), "game");
    // Two seconds go well past the one-second delay after which a successful restore closes the
    // game.
    t->Run(2);
    EXPECT_FALSE(t->app.quitRequested());
    SaveData::setString("old", "still saving", "k");
    // A refused restore must not stop later saves, as a successful one does.
    t->app.Pause();
    EXPECT_NE(OnDisk().find("still saving"), std::string::npos);
    // The next round starts from the preference copies instead, and sets "old" back to "game"
    // before it saves.
    fs::remove(folder / "saveData.txt");
  }
}

TEST_F(SaveDataTest, ADamagedDocumentIsKeptAsideAndNothingReplacesItInThatRun) {
  struct Damage {
    const char* name;
    bool inPreferences;  // the damaged text is the preference copy "datafile" (no file)
    std::string cipherText;
    const char* fault;
  };
  const std::string key = AES::aesKey();
  const Damage damages[] = {
      {"not cipher text", false, "%%% not Base64 %%%", "not cipher text"},
      {"another key", false, AES::Encrypt("a${}", std::string(16, 'K')), "does not decipher"},
      {"a line without $", false, AES::Encrypt("a${}\n\nbroken line", key), "line 3 has no \"$\""},
      {"a repeated category", false, AES::Encrypt("a${}\n\nb${}\na${\"x\":1}", key), "the category a appears twice"},
      {"JSON that does not parse", false, AES::Encrypt("a${\"k\":", key), "line 1 (category a) is not JSON"},
      {"the preference copy", true, AES::Encrypt("a$[1,", key), "is not JSON"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    // Each round needs an empty folder, or the files and preference copies of the round before
    // would be loaded instead. The folder is set again before the damage is planted, so that the
    // preferences are written to the new one.
    fs::remove_all(folder.dir);
    fs::create_directories(folder.dir);
    engine::Platform::Get().SetDocumentFolder(folder.dir);
    if (d.inPreferences) {
      engine::Platform::Get().prefs().SetString("datafile", d.cipherText);
      engine::Platform::Get().prefs().Save();
    } else {
      engine::WriteFileAtomic(folder / "saveData.txt", d.cipherText);
    }
    Run();
    EXPECT_FALSE(store->dataReady);
    // This refers into the current store, so it may be read only until the Run() at the end of the
    // round.
    const auto& report = store->loadReport();
    EXPECT_TRUE(report.damaged);
    EXPECT_NE(report.fault.find(d.fault), std::string::npos) << report.fault;
    EXPECT_FALSE(report.savingBlocked);
    ASSERT_FALSE(report.keptAs.empty());
    EXPECT_EQ(engine::ReadFile(report.keptAs), d.cipherText) << "kept byte for byte";
    EXPECT_NE(fs::path(report.keptAs).filename().string().find(d.inPreferences ? "datafile.damaged-" : "saveData.txt.damaged-"),
              std::string::npos);
    EXPECT_TRUE(folder.Logged(Level::Error, report.keptAs));
    EXPECT_EQ(store->StateJson()["damaged"], true);

    // The document in memory still takes changes, but none of the ways to save may write them: the
    // player's only copy was unreadable, and a nearly empty document must not take its place.
    SaveData::setInt("a", 1, "k");
    store->SaveNow();
    store->SaveActucal();
    t->app.Pause();
    t->app.Resume();
    t->Run(11);
    t->app.Quit();
    // The damaged text was moved, not copied, so its old place stays empty for the whole run. The
    // same holds for the preference entry.
    EXPECT_FALSE(fs::exists(folder / "saveData.txt"));
    EXPECT_EQ(PrefOnDisk("datafile"), "<missing>");
    EXPECT_EQ(PrefOnDisk("saveData"), "<missing>");
    EXPECT_EQ(engine::ReadFile(report.keptAs), d.cipherText);

    // With the damaged text out of the way, the next run starts afresh and saves again.
    Run();
    EXPECT_TRUE(store->dataReady);
    store->SaveNow();
    EXPECT_TRUE(fs::exists(folder / "saveData.txt"));
  }
}

}  // namespace
