/*
 * Tests the JSON save store inside a small running application. A run builds a scene with a
 * DataSaveJson node, and the tests move its clock and pause, resume or quit it to reach the
 * store's save points. What was stored is checked by decrypting saveFile.txt, by starting another
 * run on the same folder, or by watching inodes and the log. The cases cover exact round trips,
 * the layout of the record, when saves happen, one store living across scenes, and damaged files.
 */
#include "persistence/DataSaveJson.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "persistence/AES.h"
#include "tests/persistence/SaveTestFolder.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using engine::log::Level;
using testing_support::TestApp;
namespace fs = std::filesystem;

struct Shipment {
  std::string name;
  int count = 0;
  bool operator==(const Shipment&) const = default;
};
// These two functions must stay in the namespace of Shipment, where the JSON library finds them by
// argument lookup. Its default object sorts its keys, so the log shows count before name although
// name is listed first here.
void to_json(nlohmann::json& j, const Shipment& s) { j = {{"name", s.name}, {"count", s.count}}; }
void from_json(const nlohmann::json& j, Shipment& s) {
  j.at("name").get_to(s.name);
  j.at("count").get_to(s.count);
}

struct DataSaveJsonTest : ::testing::Test {
  SaveTestFolder folder;
  std::unique_ptr<TestApp> t;

  // Starts the program anew on the same folder. The old application goes first and the document
  // folder is set before the new store is built. References to a store from an earlier call are
  // dead afterwards.
  DataSaveJson& Run() {
    t.reset();
    engine::Platform::Get().SetDocumentFolder(folder.dir);
    t = std::make_unique<TestApp>([](engine::Node& root) { root.Add<DataSaveJson>(); });
    EXPECT_NE(DataSaveJson::current, nullptr);
    return *DataSaveJson::current;
  }
  ~DataSaveJsonTest() override { t.reset(); }

  bool Saved() const { return fs::exists(folder / "saveFile.txt"); }
  std::string OnDisk() const {
    auto bytes = engine::ReadFile(folder / "saveFile.txt");
    return bytes ? AES::Decrypt(*bytes, AES::aesKey()) : "<missing>";
  }
};

TEST_F(DataSaveJsonTest, EveryValueReadsBackBitForBitAfterARestart) {
  // Values that a careless text form would lose: negative zero, the smallest and largest
  // magnitudes, infinities and NaN, which JSON numbers cannot express. The literals 16777217 and
  // 9007199254740993 lie one above 2^24 and 2^53, so each is already rounded when compiled; the
  // rounded value must come back.
  const float floats[] = {0.1f, -0.0f, 1.0f / 3, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(), HUGE_VALF, -HUGE_VALF, std::numeric_limits<float>::quiet_NaN(),
                          16777217.0f, 3.4028235e38f};
  const double doubles[] = {0.1, -0.0, 1.0 / 3, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                            HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN(), 9007199254740993.0};
  auto& s = Run();
  for (size_t i = 0; i < std::size(floats); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(doubles); ++i) s.SetDouble("d" + std::to_string(i), doubles[i]);
  s.SetInt("int", INT32_MIN);
  s.SetLong("long", INT64_MAX);
  s.SetBool("yes", true);
  s.SetBool("no", false);
  s.SetString("text", "quote \" slash \\ line\nfeed \xea\xb3\xa8");
  // An empty string is a value and must survive the restart, while the removed key must come back
  // as nullopt.
  s.SetString("empty", "");
  s.SetString("gone", "x");
  s.SetString("gone", std::nullopt);
  s.SetData("ship", Shipment{"drills", 3});
  EXPECT_TRUE(folder.Logged(Level::Info, "key ship data {\"count\":3,\"name\":\"drills\"}"));
  ASSERT_EQ(s.SaveData(), DataSaveJson::SaveResult::Written);
  // A copy, because the next Run destroys the store that owns the record.
  const JsonDataType written = s.jsonDataType();

  auto& again = Run();
  EXPECT_EQ(again.jsonDataType(), written);
  for (size_t i = 0; i < std::size(floats); ++i) {
    // Compares bits, since == would accept 0.0 for -0.0 and would reject a NaN that came back
    // correctly.
    EXPECT_EQ(std::bit_cast<uint32_t>(again.GetFloat("f" + std::to_string(i))), std::bit_cast<uint32_t>(floats[i])) << floats[i];
  }
  for (size_t i = 0; i < std::size(doubles); ++i) {
    EXPECT_EQ(std::bit_cast<uint64_t>(again.GetDouble("d" + std::to_string(i))), std::bit_cast<uint64_t>(doubles[i])) << doubles[i];
  }
  EXPECT_EQ(again.GetInt("int"), INT32_MIN);
  EXPECT_EQ(again.GetLong("long"), INT64_MAX);
  EXPECT_TRUE(again.GetBool("yes"));
  EXPECT_FALSE(again.GetBool("no"));
  EXPECT_EQ(again.GetString("text"), "quote \" slash \\ line\nfeed \xea\xb3\xa8");
  EXPECT_EQ(again.GetString("empty"), "");
  EXPECT_EQ(again.GetString("gone"), std::nullopt);
  EXPECT_EQ(again.GetString("never"), std::nullopt);
  EXPECT_EQ(again.GetInt("never"), 0);
  EXPECT_EQ(again.GetData<Shipment>("ship"), (Shipment{"drills", 3}));
  EXPECT_TRUE(folder.Logged(Level::Info, "GetData :{\"count\":3,\"name\":\"drills\"}"));
  EXPECT_EQ(again.GetData<Shipment>("never"), std::nullopt);
  // Plain strings and JSON data are kept under separate members, so a key set as a string is not
  // found as data.
  again.SetString("notShip", "x");
  EXPECT_EQ(again.GetData<Shipment>("notShip"), std::nullopt);
}

TEST_F(DataSaveJsonTest, TheRecordIsReadableJsonInItsFixedMemberOrder) {
  auto& s = Run();
  s.SetFloat("f", 0.1f);
  s.SetFloat("inf", HUGE_VALF);
  s.SetDouble("d", 0.1);
  s.SetInt("i", 5);
  s.SaveData();
  // The ordered type keeps the members as they stand in the file; the default one would sort them
  // and hide a changed order.
  auto record = nlohmann::ordered_json::parse(OnDisk());
  std::vector<std::string> members;
  for (const auto& [name, value] : record.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"stringVal", "stringKeys", "intVal", "intKeys", "boolVal", "boolKeys", "floatVal",
                                               "floatKeys", "longVal", "longKeys", "doubleVal", "doubleKeys", "jsonStringVal",
                                               "jsonStringKeys"}));
  // Keys and values are parallel arrays joined by position: f belongs to 0.1 and inf to the text
  // Infinity.
  EXPECT_EQ(record["floatKeys"], nlohmann::json({"f", "inf"}));
  // 0.1f is written as 0.1, not as the 0.10000000149011612 its exact value prints as.
  EXPECT_EQ(record["floatVal"].dump(), R"([0.1,"Infinity"])");
  EXPECT_EQ(record["doubleVal"].dump(), "[0.1]");
  EXPECT_EQ(record["intVal"].dump(), "[5]");
}

TEST_F(DataSaveJsonTest, SavesOnGoingToTheBackgroundOnQuitAndEveryTenSecondsWhenThePeriodIsOn) {
  struct Case {
    float period;
    bool automatic;
  };
  // A period of 0.5 must behave just like 10: nothing at 9.9 seconds and a save by 10.1. Zero
  // turns that save off but leaves the pause and quit saves working.
  for (Case c : {Case{10, true}, Case{0.5f, true}, Case{0, false}}) {
    SCOPED_TRACE(c.period);
    engine::Settings::Get().Set("DataSaveJson.saveFilePeriod", c.period);
    auto& s = Run();
    s.SetInt("k", 1);
    t->Run(9.9);
    EXPECT_FALSE(Saved()) << "the period only turns the 10-second save on";
    t->Run(0.2);
    EXPECT_EQ(Saved(), c.automatic);
    // Removed so that the next check sees the work of the pause alone. The record is unchanged by
    // then, but a missing file is written again.
    fs::remove(folder / "saveFile.txt");
    t->app.Pause();
    EXPECT_TRUE(Saved());
    fs::remove(folder / "saveFile.txt");
    t->app.Resume();
    EXPECT_FALSE(Saved()) << "coming back does not save";
    s.SetInt("k", 2);
    t->app.Quit();
    EXPECT_EQ(nlohmann::json::parse(OnDisk())["intVal"], nlohmann::json({2}));
    EXPECT_TRUE(folder.Logged(Level::Info, "quit save of saveFile.txt"));
    // The next case begins by expecting no file, so the one from this quit has to go.
    fs::remove(folder / "saveFile.txt");
  }
}

// The automatic save comes every ten seconds, changed or not: a record that the file and its
// preference copy hold already is not written again; the next save point after a change writes it.
TEST_F(DataSaveJsonTest, OnlyAChangedRecordIsWrittenAgain) {
  engine::Settings::Get().Set("DataSaveJson.saveFilePeriod", 10);
  auto& s = Run();
  s.SetInt("k", 1);
  t->app.Pause();
  const ino_t file = folder.Inode("saveFile.txt"), prefs = folder.Inode("prefs.json");
  // Zero is ruled out here because two zeros would also compare equal below and pass for an
  // untouched file.
  ASSERT_NE(file, 0u);
  ASSERT_NE(prefs, 0u);
  t->app.Resume();
  s.SetInt("k", 1);  // the same value again
  // Eleven seconds take in one automatic save, which must find nothing to do, as must the direct
  // save and the pause after it.
  t->Run(11);
  EXPECT_EQ(s.SaveData(), DataSaveJson::SaveResult::Unchanged);
  t->app.Pause();
  EXPECT_EQ(folder.Inode("saveFile.txt"), file) << "rewritten without a change";
  EXPECT_EQ(folder.Inode("prefs.json"), prefs) << "the preference copy was written again";
  t->app.Resume();
  s.SetInt("k", 2);
  t->Run(11);
  EXPECT_NE(folder.Inode("saveFile.txt"), file);
  EXPECT_EQ(nlohmann::json::parse(OnDisk())["intVal"], nlohmann::json({2}));
  // The timer wrote the 2; this change goes out through the pause, so both routes are shown to
  // write after a quiet spell.
  s.SetInt("k", 3);
  t->app.Pause();
  EXPECT_EQ(nlohmann::json::parse(OnDisk())["intVal"], nlohmann::json({3}));
  EXPECT_NE(folder.Inode("prefs.json"), prefs);
}

TEST_F(DataSaveJsonTest, DeveloperSwitchesWriteAPlainCopyAndLogEachSave) {
  engine::Settings::Get().Set("DataSaveJson.makeTestFile", true);
  engine::Settings::Get().Set("DataSaveJson.ShowLog", true);
  auto& s = Run();
  s.SetString("a", "b");
  s.SaveData();
  // The test copy is the same text that the save file holds encrypted, compared here without
  // decryption on the left side.
  EXPECT_EQ(engine::ReadFile(folder / "saveTest"), OnDisk());
  EXPECT_FALSE(folder.LoggedAnywhere("DataSaved")) << "only in developer mode";
  engine::Settings::Get().Set("VxGameControl.isDevMode", true);
  s.SaveData();
  EXPECT_TRUE(folder.Logged(Level::Info, "DataSaved"));
}

TEST_F(DataSaveJsonTest, OneStoreServesTheWholeRunAcrossScenes) {
  // Built by hand because Run adds a single store. The first one is already current before any
  // frame has run.
  t = std::make_unique<TestApp>([](engine::Node& root) {
    root.Add<DataSaveJson>("first");
    root.Add<DataSaveJson>("second");
  });
  DataSaveJson* first = DataSaveJson::current;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "first");
  // The duplicate is gone after one step.
  t->Step(0);
  EXPECT_EQ(t->root->Find("second"), nullptr) << "the later one removed itself";
  first->SetInt("k", 7);
  // A scene of its own holding another store: the first stays, with its routine.
  int other = t->app.AddScene({"other", {}, [] {
                                 auto r = std::make_unique<engine::Node>("otherRoot");
                                 r->Add<DataSaveJson>("third");
                                 return r;
                               }});
  t->app.LoadScene(other);
  t->Step(0);
  t->Step(0);
  EXPECT_EQ(t->app.sceneName(), "other");
  EXPECT_EQ(DataSaveJson::current, first);
  EXPECT_EQ(t->app.scene()->Find("third"), nullptr);
  // The value set in the first scene must be saved by the timer after the change of scene, which
  // shows that both the record and the routine came along.
  t->Run(10.1);
  EXPECT_EQ(nlohmann::json::parse(OnDisk())["intVal"], nlohmann::json({7}));
}

TEST_F(DataSaveJsonTest, ADamagedRecordIsKeptAsideAndNothingReplacesItInThatRun) {
  const std::string key = AES::aesKey();
  // Encrypts with the right key, so the damage lies in the JSON and the checks after deciphering
  // are reached.
  auto record = [&](const char* json) { return AES::Encrypt(json, key); };
  struct Damage {
    const char* name;
    std::string file;
    const char* fault;
  };
  // Each entry breaks one rule and names the fault text it must produce. The integers are chosen
  // to wrap if simply cut to 32 bits: 4294967296 would turn into 0 and -2147483649 into
  // 2147483647. 1e39 is above the largest float, about 3.4e38. The text inf is refused although
  // Infinity is what the store writes.
  const Damage damages[] = {
      {"not cipher text", "{\"intVal\":[]}", "not cipher text"},
      {"another key", AES::Encrypt("{}", std::string(16, 'K')), "does not decipher"},
      {"not JSON", record("{\"intVal\":[1,"), "not JSON"},
      {"not an object", record("[1]"), "not an object"},
      {"a member that is no array", record(R"({"intVal":5,"intKeys":["a"]})"), "intVal is number"},
      {"keys without values", record(R"({"intVal":[1],"intKeys":["a","b"]})"), "intKeys has 2 entries but intVal has 1"},
      {"an integer out of range", record(R"({"intVal":[4294967296],"intKeys":["a"]})"), "intVal[0] is not a 32-bit integer"},
      {"a negative integer out of range", record(R"({"intVal":[-2147483649],"intKeys":["a"]})"), "intVal[0] is not a 32-bit integer"},
      {"a fraction for an integer", record(R"({"longVal":[1.5],"longKeys":["a"]})"), "longVal[0] is not a 64-bit integer"},
      {"a float out of range", record(R"({"floatVal":[1e39],"floatKeys":["a"]})"), "floatVal[0] is not a float"},
      {"an unknown text for a double", record(R"({"doubleVal":["inf"],"doubleKeys":["a"]})"), "doubleVal[0] is not a double"},
      {"a repeated key", record(R"({"stringVal":["x","y"],"stringKeys":["a","a"]})"), "the key a appears twice in stringKeys"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    // Written anew in each round, since loading moves the damaged file away from this name.
    engine::WriteFileAtomic(folder / "saveFile.txt", d.file);
    auto& s = Run();
    const auto& report = s.loadReport();
    EXPECT_TRUE(report.damaged);
    EXPECT_NE(report.fault.find(d.fault), std::string::npos) << report.fault;
    ASSERT_FALSE(report.keptAs.empty());
    EXPECT_EQ(engine::ReadFile(report.keptAs), d.file);
    // Several records hold a usable entry for a before or beside the broken part, such as x in the
    // repeated-key case; none of it may be taken over.
    EXPECT_EQ(s.GetString("a"), std::nullopt) << "nothing half-read";
    s.SetInt("a", 1);
    // The store still works in memory, but the direct, timed, pause and quit saves must all leave
    // the folder without a new saveFile.txt and the kept copy byte for byte as it was.
    EXPECT_EQ(s.SaveData(), DataSaveJson::SaveResult::Blocked);
    t->Run(10.1);
    t->app.Pause();
    t->app.Quit();
    EXPECT_FALSE(Saved());
    EXPECT_EQ(engine::ReadFile(report.keptAs), d.file);
    EXPECT_EQ(s.StateJson()["saving"], false);
  }
}

}  // namespace
