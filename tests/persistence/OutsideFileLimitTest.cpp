// Files the player or the system can put anything into are read with a size cap, and a
// preference file that cannot be read is kept aside, never overwritten.
#include "engine/core/Settings.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

// A valid JSON object of exactly `bytes` bytes: only its size is wrong.
std::string JsonOfSize(size_t bytes) { return R"({"pad":")" + std::string(bytes - 10, 'x') + R"("})"; }

TEST(OutsideFileLimit, SettingsAboveTheCapOrNotAFileAreRefused) {
  SaveTestFolder folder;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;  // nullptr: loads
  };
  const Case cases[] = {
      {"at the cap", [](auto& f) { engine::WriteFileAtomic(f, JsonOfSize(engine::Settings::kMaxFileBytes)); }, nullptr},
      {"one byte over", [](auto& f) { engine::WriteFileAtomic(f, JsonOfSize(engine::Settings::kMaxFileBytes + 1)); }, "larger than"},
      {"a folder", [](auto& f) { fs::create_directory(f); }, "not a regular file"},
      {"missing", [](auto&) {}, "cannot read settings file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string(c.name) + ".json");
    c.make(file);
    engine::Settings settings;
    if (!c.says) {
      EXPECT_NO_THROW(settings.LoadFile(file));
      EXPECT_TRUE(settings.Has("pad"));
      continue;
    }
    try {
      settings.LoadFile(file);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(OutsideFileLimit, APreferenceFileThatCannotBeReadIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"over the cap", [](auto& f) { engine::WriteFileAtomic(f, JsonOfSize(engine::Prefs::kMaxFileBytes + 1)); }},
      {"not JSON", [](auto& f) { engine::WriteFileAtomic(f, "{\"energyMode\": "); }},
      {"a folder", [](auto& f) { fs::create_directory(f); }},
      // Opening a pipe with no writer would wait for ever.
      {"a pipe", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveTestFolder folder;
    const fs::path file = folder / "prefs.json";
    c.make(file);
    engine::Prefs prefs(file);
    EXPECT_FALSE(prefs.HasKey("pad"));
    ASSERT_EQ(folder.FilesWith("prefs.json.damaged-").size(), 1u);
    EXPECT_TRUE(folder.Logged(engine::log::Level::Error, "cannot be read"));
    prefs.SetInt("energyMode", 1);
    prefs.Save();
    EXPECT_EQ(engine::Prefs(file).GetInt("energyMode"), 1);
  }
  // Within the cap, a preference file reads as it always did.
  SaveTestFolder folder;
  engine::WriteFileAtomic(folder / "prefs.json", R"({"currentLan": "kr"})");
  EXPECT_EQ(engine::Prefs(folder / "prefs.json").GetString("currentLan"), "kr");
}

}  // namespace
