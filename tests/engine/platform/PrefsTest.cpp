// The preference file is never written larger than the next start would read.
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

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
    EXPECT_EQ(Bytes(file), before);
    prefs.DeleteKey("copy");
    prefs.SetString("copy", std::string(engine::Prefs::kMaxFileBytes - 80, 'x'));
    EXPECT_NO_THROW(prefs.Save()) << "just within the cap is written";
  }
  engine::Prefs again(file);
  EXPECT_EQ(again.GetString("currentLan"), "Korean");
  EXPECT_EQ(again.GetString("copy").size(), engine::Prefs::kMaxFileBytes - 80);
  fs::remove_all(dir);
}

}  // namespace
