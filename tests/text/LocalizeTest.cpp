#include "engine/platform/Platform.h"
#include "text/Localize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// A fresh document folder (and so a fresh preference store) and a chosen device language.
class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ds-text-" + std::to_string(std::random_device{}()));
    engine::Platform::Get().SetDocumentFolder(dir_);
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (auto& [k, v] : saved_) v ? setenv(k, v->c_str(), 1) : unsetenv(k);
    Localize::LocalChangeEvent.Clear();
    engine::Platform::Get().SetDocumentFolder(engine::Platform::DefaultDocumentFolder());
    std::filesystem::remove_all(dir_);
  }
  std::string Stored() { return engine::Platform::Get().prefs().GetString(Localize::currentLanKey); }

  std::filesystem::path dir_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(LocalizeTest, AFreshInstallStoresTheDeviceLanguageButShowsEnglish) {
  const std::pair<const char*, const char*> cases[] = {{"ko_KR.UTF-8", "Korean"}, {"de_DE.UTF-8", "English"}, {"", "English"}};
  for (auto [lang, stored] : cases) {
    engine::Platform::Get().prefs().DeleteKey(Localize::currentLanKey);
    setenv("LANG", lang, 1);
    EXPECT_EQ(Localize::currentLocal(), Local::English) << lang;
    EXPECT_EQ(Stored(), stored) << lang;
    EXPECT_EQ(Localize::getLocaleKey(), "en");
  }
}

TEST_F(LocalizeTest, AChangeIsStoredWrittenAndAnnouncedButEnglishStays) {
  int raised = 0;
  Localize::LocalChangeEvent.Add([&] { ++raised; });
  Localize::SetJapanese();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Stored(), "Japanese");
  std::ifstream file(dir_ / "prefs.json");
  std::stringstream s;
  s << file.rdbuf();
  EXPECT_NE(s.str().find("\"Japanese\""), std::string::npos);  // on disk at once
  EXPECT_EQ(Localize::currentLocal(), Local::English);
}

TEST_F(LocalizeTest, AStoredChoiceInAnyCaseOrUnreadableStillGivesEnglish) {
  for (const char* stored : {"eNgLiSh", "KOREAN", "Klingon", "99"}) {
    engine::Platform::Get().prefs().SetString(Localize::currentLanKey, stored);
    EXPECT_EQ(Localize::currentLocal(), Local::English) << stored;
    EXPECT_EQ(Stored(), stored);  // the choice is kept as it was
  }
}

TEST_F(LocalizeTest, FontsAreAssetPaths) {
  Localize localize;
  EXPECT_EQ(localize.uFont(), "fonts/DejaVuSans.ttf");
  EXPECT_EQ(localize.uFontBold(), "fonts/DejaVuSans-Bold.ttf");
  EXPECT_FALSE(Localize::getTimeZone().empty());
}

TEST(EnumParser, NamesIgnoringCaseAndValuesOfMembersOnly) {
  EXPECT_EQ(EnumParser::ParseEnum<Local>("english"), Local::English);
  EXPECT_EQ(EnumParser::ParseEnum<Local>(" ChineseTraditional "), Local::ChineseTraditional);
  EXPECT_EQ(EnumParser::ParseEnum<Local>("2"), Local::Japanese);
  EXPECT_THROW(EnumParser::ParseEnum<Local>("13"), std::invalid_argument);
  EXPECT_THROW(EnumParser::ParseEnum<Local>(""), std::invalid_argument);
  bool ok = true;
  EXPECT_EQ(EnumParser::TryParse<Local>("Elvish", ok), Local{});
  EXPECT_FALSE(ok);
  EXPECT_EQ(EnumParser::TryParse<Local>("RUSSIAN", ok), Local::Russian);
  EXPECT_TRUE(ok);
  EXPECT_EQ(EnumParser::enumCount<Local>(), 13);
}

}  // namespace
