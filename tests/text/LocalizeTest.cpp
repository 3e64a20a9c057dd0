/*
 * Pins how the language choice is found, stored and announced, and what follows from it: the table
 * column and the font paths. The fixture gives each of its tests an empty preference store and an
 * environment without locale variables, so the outcome depends on what the test itself stores or
 * puts in LANG. The current language is static state behind Localize, which is why the fixture
 * undoes its changes afterwards. The last test needs none of this and covers the enum parsing
 * alone.
 */
#include "engine/platform/Platform.h"
#include "text/Localize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

namespace {

// A fresh document folder (and so a fresh preference store) and a chosen device language.
class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ds-text-" + std::to_string(std::random_device{}()));
    engine::Platform::Get().SetDocumentFolder(dir_);
    // By POSIX convention LC_ALL and LC_MESSAGES outrank LANG, so a value inherited from the shell
    // could hide the one a test sets.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(v);
      // nullopt means the variable was not set at all, which differs from set but empty; TearDown
      // restores each case as it was.
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (auto& [k, v] : saved_) v ? setenv(k, v->c_str(), 1) : unsetenv(k);
    // The event is static and its listeners may capture a test's locals by reference, so none may
    // outlive the test.
    Localize::LocalChangeEvent.Clear();
    engine::Platform::Get().SetDocumentFolder(engine::Platform::DefaultDocumentFolder());
    std::filesystem::remove_all(dir_);
  }
  std::string Stored() { return engine::Platform::Get().prefs().GetString(Localize::currentLanKey); }

  std::filesystem::path dir_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(LocalizeTest, AFreshInstallStoresTheDeviceLanguageAndUsesIt) {
  const std::tuple<const char*, const char*, Local, const char*> cases[] = {
      {"ko_KR.UTF-8", "Korean", Local::Korean, "kr"}, {"de_DE.UTF-8", "English", Local::English, "en"}, {"", "English", Local::English, "en"}};
  for (auto [lang, stored, local, column] : cases) {
    // Without this, the second case would read back the Korean stored by the first and LANG would
    // not matter.
    engine::Platform::Get().prefs().DeleteKey(Localize::currentLanKey);
    setenv("LANG", lang, 1);
    EXPECT_EQ(Localize::currentLocal(), local) << lang;
    // The key was deleted above, so the value found here was stored by the currentLocal() call;
    // the order of these checks matters.
    EXPECT_EQ(Stored(), stored) << lang;
    EXPECT_EQ(Localize::getLocaleKey(), column) << lang;
  }
}

TEST_F(LocalizeTest, AChangeIsStoredWrittenAnnouncedAndInEffectAtOnce) {
  int raised = 0;
  Local seen = Local::English;
  Localize::LocalChangeEvent.Add([&] {
    ++raised;
    seen = Localize::currentLocal();  // a label refreshing on the event reads the new language
  });
  Localize::SetJapanese();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seen, Local::Japanese);
  EXPECT_EQ(Stored(), "Japanese");
  // Reads the file itself, since the preference object could answer from memory.
  std::ifstream file(dir_ / "prefs.json");
  std::stringstream s;
  s << file.rdbuf();
  EXPECT_NE(s.str().find("\"Japanese\""), std::string::npos);  // on disk at once
  EXPECT_EQ(Localize::getLocaleKey(), "jp");
}

TEST_F(LocalizeTest, AStoredChoiceInAnyCaseIsUsedAndOneWithoutTextsReadsAsEnglish) {
  // French and Russian are members of Local yet read as English, while Klingon and 99 are no
  // members at all. A number is taken as a member's value, so "2" is Japanese.
  const std::pair<const char*, Local> cases[] = {
      {"eNgLiSh", Local::English}, {"KOREAN", Local::Korean}, {"chinesetraditional", Local::ChineseTraditional},
      {"ChineseSimplified", Local::ChineseSimplified}, {"2", Local::Japanese},
      // No column in the string tables, or no language at all: English, not empty texts.
      {"French", Local::English}, {"Russian", Local::English}, {"Klingon", Local::English}, {"99", Local::English}};
  for (auto [stored, local] : cases) {
    engine::Platform::Get().prefs().SetString(Localize::currentLanKey, stored);
    EXPECT_EQ(Localize::currentLocal(), local) << stored;
    EXPECT_EQ(Stored(), stored);  // the choice is kept as it was
  }
}

TEST_F(LocalizeTest, FontsAreAssetPathsWithACjkFontForTheEastAsianLanguages) {
  Localize localize;
  Localize::SetEnglish();
  EXPECT_EQ(localize.uFont(), "fonts/DejaVuSans.ttf");
  EXPECT_EQ(localize.uFontBold(), "fonts/DejaVuSans-Bold.ttf");
  for (Local l : {Local::Korean, Local::Japanese, Local::ChineseSimplified, Local::ChineseTraditional}) {
    Localize::LocalChange(l);
    EXPECT_EQ(localize.uFont(), "fonts/wqy-microhei.ttc") << EnumParser::Name(l);
    EXPECT_EQ(localize.uFontBold(), "fonts/wqy-microhei.ttc");
  }
  EXPECT_FALSE(Localize::getTimeZone().empty());
}

TEST(EnumParser, NamesIgnoringCaseAndValuesOfMembersOnly) {
  EXPECT_EQ(EnumParser::ParseEnum<Local>("english"), Local::English);
  EXPECT_EQ(EnumParser::ParseEnum<Local>(" ChineseTraditional "), Local::ChineseTraditional);
  EXPECT_EQ(EnumParser::ParseEnum<Local>("2"), Local::Japanese);
  EXPECT_THROW(EnumParser::ParseEnum<Local>("13"), std::invalid_argument);
  EXPECT_THROW(EnumParser::ParseEnum<Local>(""), std::invalid_argument);
  bool ok = true;
  // ok starts out true, so the false below must come from the call; a failed parse returns the
  // zero value instead of throwing.
  EXPECT_EQ(EnumParser::TryParse<Local>("Elvish", ok), Local{});
  EXPECT_FALSE(ok);
  EXPECT_EQ(EnumParser::TryParse<Local>("RUSSIAN", ok), Local::Russian);
  EXPECT_TRUE(ok);
  EXPECT_EQ(EnumParser::enumCount<Local>(), 13);
}

}  // namespace
