// The files the game keeps, spoilt in every way and then launched on: the game starts (a pipe
// in a file's place must not block it), keeps the bad file aside under one kind of name, tells
// the player where a player would notice, and loses nothing of the other files. Beside it:
// what a killed writer leaves behind is cleaned at the next start, and nothing is written that
// the next start would refuse to read.
#include "support/FileSteps.h"
#include "support/GameSteps.h"
#include "support/SettingsSteps.h"

#include "LocalTimeService.h"
#include "engine/platform/AtomicFile.h"
#include "net/PendingReports.h"
#include "persistence/FileSystem.h"
#include "persistence/SaveFileFormat.h"

#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace testing_support;

std::string Read(const fs::path& file) { return engine::ReadFile(file).value_or("<unreadable>"); }

// The good file with a letter in its middle changed to another cipher-text letter.
std::string ChangedInTheMiddle(const fs::path& file) {
  std::string text = Read(file);
  char& c = text[text.size() / 2];
  c = c == 'A' ? 'B' : 'A';
  return text;
}

struct Store {
  const char* name;
  const char* folder;  // inside the document folder
  size_t cap;
  std::function<std::string(const fs::path& good)> damaged;
  const char* told;                 // the pop-up's text, when the player hears of it
  std::optional<BadFile> accepted;  // a kind the store reads as a sound file
};

const Store kStores[] = {
    {"data.bin", "", SaveFileFormat::kMaxFileBytes, ChangedInTheMiddle, "saveRestored", std::nullopt},
    {"prefs.json", "", engine::Prefs::kMaxFileBytes, [](const fs::path& f) { std::string t = Read(f); return t.substr(0, t.size() / 2); },
     "prefsDamaged", std::nullopt},
    {"saveData.txt", "", FileSystem::kMaxTextFileBytes,
     [](const fs::path&) { return AES::Encrypt("notes${\"text\":\"kept\"}\n\na line without its dollar", AES::aesKey()); }, nullptr,
     std::nullopt},
    {"saveFile.txt", "", FileSystem::kMaxTextFileBytes, [](const fs::path&) { return AES::Encrypt("{\"stringVal\": [", AES::aesKey()); },
     nullptr, std::nullopt},
    {"tamperReports.json", "", PendingReports::kMaxFileBytes, [](const fs::path&) { return std::string("{\"reports\": [{\"reportId\""); },
     nullptr, std::nullopt},
    // SQLite takes a file of 0 bytes for an empty database, which it is.
    {"reports.sqlite", "local-server", LocalTimeService::kMaxFileBytes,
     [](const fs::path& f) {
       std::string t = Read(f);
       for (size_t i = 16; i < 100 && i < t.size(); ++i) t[i] = '\xff';  // the header after its magic
       return t;
     },
     "timeServiceDamaged", BadFile::ZeroBytes},
};

bool TimeService(const Store& s) { return std::string(s.folder) == "local-server"; }

class SpoiltStore : public ::testing::TestWithParam<std::tuple<size_t, BadFile>> {};

TEST_P(SpoiltStore, TheGameStartsKeepsItAsideTellsThePlayerAndLosesNothingElse) {
  const Store& store = kStores[std::get<0>(GetParam())];
  const BadFile kind = std::get<1>(GetParam());
  const bool damage = store.accepted != kind;
  HangGuard guard(240);
  GameSteps g(std::string("spoilt-") + std::to_string(std::get<0>(GetParam())) + "-" + Name(kind));
  const fs::path folder = g.dataDir() / store.folder, file = folder / store.name;
  std::unique_ptr<LocalTimeService> service;
  auto startService = [&] {
    if (TimeService(store)) service = LocalTimeService::Start(g.dataDir() / "local-server");
  };

  // Something in every file: progress in the save, a language in the preferences, a category
  // in the document store, a text in the JSON store, a report file of the time service.
  g.PutDrills({3, 5});
  g.SetGold("123456");
  g.SetFairystone(17);
  OpenSettings(g);
  TapSetting(g, "language/Korean");
  CloseSettings(g);
  PutDocument("notes", "kept");
  PutJsonStoreText("note", "kept");
  startService();
  service.reset();
  g.Do("pause");  // saved twice: the save's backup holds this game too
  g.Do("resume");
  const json before = g.State();
  g.Do("quit");
  // Reports are kept only while one waits for the server.
  if (std::string(store.name) != "tamperReports.json") ASSERT_TRUE(fs::is_regular_file(file)) << file;

  SpoilFile(file, kind, store.cap, [&] { return store.damaged(file); });
  Relaunch(g, startService);

  json s = g.State();
  EXPECT_TRUE(s["started"]);
  if (TimeService(store)) EXPECT_TRUE(service) << "the time service runs, and the offline reward with it";
  const auto kept = KeptCopies(folder, store.name);
  ASSERT_EQ(kept.size(), damage ? 1u : 0u);
  json keptAside = json::array();
  if (damage) {
    keptAside.push_back(s["keptAside"].at(0));
    EXPECT_EQ(keptAside[0]["file"], store.name);
    EXPECT_EQ(keptAside[0]["keptAs"], kept[0].filename().string());
    EXPECT_FALSE(keptAside[0]["why"].get<std::string>().empty());
    if (kind == BadFile::Folder) EXPECT_TRUE(fs::exists(kept[0] / "inside")) << "the folder is kept whole";
  }
  EXPECT_EQ(s["keptAside"], keptAside);
  if (damage && store.told) {
    EXPECT_EQ(s["popup"]["shown"]["message"], TextUnit::GetText(StringFileName::defaults, store.told, {kept[0].filename().string()}));
  } else {
    EXPECT_TRUE(s["popup"]["shown"].is_null()) << s["popup"];
  }

  // Nothing else is lost: the game (from the save's backup when the save was spoilt), the
  // language, the two document stores.
  EXPECT_EQ(s["currency"], before["currency"]);
  EXPECT_EQ(s["level"], before["level"]);
  EXPECT_EQ(s["board"]["cells"], before["board"]["cells"]);
  EXPECT_EQ(s["settings"]["language"], std::string(store.name) == "prefs.json" ? "English" : "Korean");
  const auto& categories = s["documents"]["saveData"]["categories"];
  // A spoilt document is not replaced in that run; one of 0 bytes held nothing, and its copy is read.
  const bool documentRead = std::string(store.name) != "saveData.txt" || kind == BadFile::ZeroBytes;
  EXPECT_EQ(std::find(categories.begin(), categories.end(), "notes") != categories.end(), documentRead) << categories;
  EXPECT_EQ(s["documents"]["saveFile"]["entries"]["string"], std::string(store.name) == "saveFile.txt" ? 0 : 1);

  // The launch after it is whole again: nothing more to keep aside, the document is back (from
  // its preference copy), and every file is written as a file.
  Relaunch(g, startService);
  s = g.State();
  EXPECT_EQ(s["keptAside"], json::array());
  EXPECT_TRUE(s["popup"]["shown"].is_null()) << s["popup"];
  EXPECT_EQ(s["documents"]["saveData"]["categories"], json::array({"notes"}));
  g.Do("quit");
  service.reset();
  for (const char* name : {"data.bin", "prefs.json", "saveData.txt"}) EXPECT_TRUE(fs::is_regular_file(g.dataDir() / name)) << name;
  if (TimeService(store)) EXPECT_TRUE(fs::is_regular_file(file));
}

INSTANTIATE_TEST_SUITE_P(EveryStoreAndKind, SpoiltStore,
                         ::testing::Combine(::testing::Range(size_t{0}, std::size(kStores)), ::testing::ValuesIn(kEveryBadFile)),
                         [](const auto& info) {
                           std::string store = kStores[std::get<0>(info.param)].name;
                           for (char& c : store) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return store + "_" + Name(std::get<1>(info.param));
                         });

TEST(StoreFiles, ADocumentAtItsCapOutlivesARestartAndOneByteMoreIsRefusedWithThePreferencesWhole) {
  GameSteps g("document-cap");
  OpenSettings(g);
  TapSetting(g, "language/Korean");
  CloseSettings(g);
  const fs::path prefs = g.dataDir() / "prefs.json", document = g.dataDir() / "saveData.txt";
  // The longest text whose cipher text (whole blocks, in Base64) is just within the cap.
  const size_t fits = FileSystem::kMaxWrittenTextFileBytes / 4 * 3 / 16 * 16 - 1;
  PutDocumentOfSize(fits);
  ASSERT_LE(AES::Encrypt(SaveData::DataToStringNow(), AES::aesKey()).size(), FileSystem::kMaxWrittenTextFileBytes);
  Relaunch(g);
  json s = g.State();
  EXPECT_EQ(s["settings"]["language"], "Korean");
  EXPECT_EQ(s["keptAside"], json::array());
  EXPECT_EQ(SaveData::DataToStringNow().size(), fits) << "the document came back whole";
  EXPECT_EQ(fs::file_size(document), FileSystem::kMaxWrittenTextFileBytes);
  EXPECT_LE(fs::file_size(prefs), engine::Prefs::kMaxFileBytes);

  // One byte more takes one block more: refused at every save, and nothing on disk changes.
  const std::string prefsBefore = Read(prefs), documentBefore = Read(document);
  PutDocumentOfSize(fits + 1);
  ASSERT_GT(AES::Encrypt(SaveData::DataToStringNow(), AES::aesKey()).size(), FileSystem::kMaxWrittenTextFileBytes);
  g.Do("pause");
  g.Do("resume");
  const std::string fault = g.State()["documents"]["saveData"]["writeFault"];
  EXPECT_NE(fault.find("saveData.txt"), std::string::npos) << fault;
  g.Do("advance 12");  // the automatic save too
  g.Do("quit");
  EXPECT_TRUE(Read(prefs) == prefsBefore) << "the preferences are whole";
  EXPECT_TRUE(Read(document) == documentBefore);
  Relaunch(g);
  s = g.State();
  EXPECT_EQ(s["settings"]["language"], "Korean");
  EXPECT_EQ(s["keptAside"], json::array());
  EXPECT_EQ(SaveData::DataToStringNow().size(), fits) << "the last document that could be written";
}

TEST(StoreFiles, WhatKilledWritersLeftIsRemovedAtTheNextStartAndALiveWritersFileIsNot) {
  GameSteps g("leftovers");
  OpenSettings(g);
  ExportCode(g);  // savecode.txt too
  CloseSettings(g);
  g.Do("quit");
  const std::string gone = std::to_string(GonePid());
  const std::vector<std::string> left = {
      "data.bin.tmp" + gone,         "data.bin.bak.tmp" + gone,         "prefs.json.tmp" + gone,
      "saveData.txt.tmp" + gone,     "saveFile.txt.tmp" + gone,         "tamperReports.json.tmp" + gone,
      "datafile.damaged-20240101-000000.tmp" + gone,
  };
  // Pid 1 is always alive; a file of another program is none of the game's business.
  const std::vector<std::string> kept = {"prefs.json.tmp1", "saveData.txt.tmp1", "notes.txt.tmp" + gone, "prefs.json.tmp"};
  for (const auto& name : left) WriteBytes(g.dataDir() / name, "half written");
  for (const auto& name : kept) WriteBytes(g.dataDir() / name, "someone else's");
  Relaunch(g);
  for (const auto& name : left) EXPECT_FALSE(fs::exists(g.dataDir() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(g.dataDir() / name)) << name;
  // The export's own, at the next export.
  WriteBytes(g.dataDir() / ("savecode.txt.tmp" + gone), "half written");
  OpenSettings(g);
  ExportCode(g);
  EXPECT_FALSE(fs::exists(g.dataDir() / ("savecode.txt.tmp" + gone)));
}

}  // namespace
