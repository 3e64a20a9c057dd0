// The preference file is never written larger than the next start would read.
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the bytes as they stand, for comparing the file before and after a save; a file that can't
// be opened gives an empty text.
std::string Bytes(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Prefs, AStoreTooLargeToReadBackIsNotWrittenAndTheFileOnDiskStaysWhole) {
  std::string pattern = (fs::temp_directory_path() / "ds-prefs-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data()), file = dir / "prefs.json";
  {
    engine::Prefs prefs(file);
    prefs.SetString("currentLan", "Korean");
    prefs.Save();
    const std::string before = Bytes(file);
    // The quotes and the key take the few bytes that tip it over.
    prefs.SetString("copy", std::string(engine::Prefs::kMaxFileBytes - 40, 'x'));
    EXPECT_THROW(prefs.Save(), std::length_error);
    // The refused save must leave the earlier file byte for byte, not cut short or empty.
    EXPECT_EQ(Bytes(file), before);
    prefs.DeleteKey("copy");
    // 40 bytes short of the cap was too much once the rest of the file was added; 80 short leaves
    // room for it.
    prefs.SetString("copy", std::string(engine::Prefs::kMaxFileBytes - 80, 'x'));
    EXPECT_NO_THROW(prefs.Save()) << "just within the cap is written";
  }
  // A new store has only the file to go by, so this shows that a file just under the cap is read
  // back whole.
  engine::Prefs again(file);
  EXPECT_EQ(again.GetString("currentLan"), "Korean");
  EXPECT_EQ(again.GetString("copy").size(), engine::Prefs::kMaxFileBytes - 80);
  fs::remove_all(dir);
}

// The quit and pause flushes come often; a value written again as it was gives them nothing to do.
TEST(Prefs, OnlyAChangedValueMakesTheStoreWriteAndChangeItsVersion) {
  std::string pattern = (fs::temp_directory_path() / "ds-prefs-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data()), file = dir / "prefs.json";
  engine::Prefs prefs(file);
  prefs.SetString("copy", "a");
  prefs.SetInt("n", 1);
  prefs.Save();
  ASSERT_TRUE(fs::exists(file));
  const uint64_t version = prefs.version();
  // With the file gone, its presence after a Save tells whether that Save wrote anything.
  fs::remove(file);
  prefs.SetString("copy", "a");
  prefs.SetInt("n", 1);
  // Deleting a key that isn't there counts as no change.
  prefs.DeleteKey("never there");
  prefs.Save();
  EXPECT_FALSE(fs::exists(file)) << "written again without a change";
  EXPECT_EQ(prefs.version(), version);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The cases build on one another: "n" is the number 2 when it becomes the text "2", so a change
  // of type alone must count as a change.
  for (const Change& c : {Change{"a text", [&] { prefs.SetString("copy", "b"); }}, Change{"a number", [&] { prefs.SetInt("n", 2); }},
                          Change{"a text for a number", [&] { prefs.SetString("n", "2"); }},
                          Change{"a key removed", [&] { prefs.DeleteKey("copy"); }}}) {
    SCOPED_TRACE(c.what);
    const uint64_t before = prefs.version();
    c.make();
    EXPECT_NE(prefs.version(), before);
    prefs.Save();
    EXPECT_TRUE(fs::exists(file));
    // Removed again so that the next case can't pass on this one's file.
    fs::remove(file);
  }
  // The file has just been removed, so the new store has nothing to load, and still its version
  // must differ from the first store's.
  EXPECT_NE(engine::Prefs(file).version(), prefs.version()) << "another store starts with a version of its own";
  fs::remove_all(dir);
}

}  // namespace
