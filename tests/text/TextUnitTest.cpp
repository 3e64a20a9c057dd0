/*
 * Runs text lookups against two small tables written for each test, so the expectations do not
 * hang on the shipped strings. The fixture redirects the asset and document folders and resets
 * TextParser, whose tables are shared between tests. Two policies are pinned: a lookup that finds
 * nothing returns an empty text, while a table that is missing or malformed raises
 * StringTableError when it is loaded.
 */
#include "engine/core/Assets.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "text/StringTableError.h"
#include "text/Text_defaults.h"
#include "text/TextParser.h"
#include "text/TextUnit.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>

namespace {

using ::testing::HasSubstr;

// String tables written into a temporary asset folder.
class TextUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ds-strings-" + std::to_string(std::random_device{}()));
    old_ = engine::assets::Dir();
    engine::assets::SetDir(dir_);
    engine::Platform::Get().SetDocumentFolder(dir_ / "docs");
    Write("Strings_defaults", R"js({
      "severErrorMessage": {"en": "Server trouble ({0}).", "kr": "서버 오류({0})"},
      "achievementCellTitle": {"en": "Collect {1} Lv.{0} Drills"},
      "yes": {"en": "Yes", "kr": "예"},
      "onlyKorean": {"kr": "한국어"},
      "broken": {"en": "Level {0} of {1}"}
    })js");
    Write("Strings_drillName", R"({"7": {"en": "Steam Drill"}})");
    // Comes after both writes, so that tables loaded by an earlier test are dropped only once the
    // new ones are on disk.
    TextParser::Reset();
  }
  void TearDown() override {
    // Drops the test's tables before the real asset folder returns, or a later test could still
    // read them.
    TextParser::Reset();
    engine::assets::SetDir(old_);
    engine::Platform::Get().SetDocumentFolder(engine::Platform::DefaultDocumentFolder());
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir_ / "resources");
    // The line breaks and blanks around the JSON make every load also check that surrounding
    // whitespace is accepted.
    engine::WriteFileAtomic(dir_ / "resources" / (name + ".txt"), "\r\n  " + text + "  \r\n");
  }

  std::filesystem::path dir_, old_;
};

TEST_F(TextUnitTest, LookupsFillPlaceholdersAndReadTheEnglishColumn) {
  EXPECT_EQ(TextUnit::GetText(StringFileName::defaults, Text_defaults::severErrorMessage, {std::string("time_out")}),
            "Server trouble (time_out).");
  // Arguments go by index, not by order of appearance: the text names {1} first, so 3 precedes 12.
  EXPECT_EQ(TextUnit::GetText(StringFileName::defaults, Text_defaults::achievementCellTitle, {12LL, 3LL}), "Collect 3 Lv.12 Drills");
  EXPECT_EQ(TextUnit::GetText(StringFileName::drillName, 7), "Steam Drill");
  EXPECT_EQ(TextUnit::Yes(), "Yes");
  EXPECT_EQ(TextUnit::GetTextUnit(StringFileName::drillName, 7).key, "7");
  EXPECT_EQ(TextUnit::GetTextUnit(StringFileName::defaults, "severErrorMessage", {std::string("x")}).Text(), "Server trouble (x).");
}

TEST_F(TextUnitTest, MissingKeysColumnsAndParametersNeverThrow) {
  // Three different gaps give the same empty text: a key not in the table, a row without an
  // English column, and a number without a row.
  EXPECT_EQ(TextUnit::GetText(StringFileName::defaults, Text_defaults::maxLv), "");
  EXPECT_EQ(TextUnit::GetText(StringFileName::defaults, "onlyKorean"), "");
  EXPECT_EQ(TextUnit::GetText(StringFileName::drillName, 61), "");
  // One parameter short: the text comes back unformatted rather than failing the label.
  EXPECT_EQ(TextUnit::GetText(StringFileName::defaults, "broken", {1LL}), "Level {0} of {1}");
}

TEST_F(TextUnitTest, AMissingOrDamagedTableIsAnErrorNamingIt) {
  std::filesystem::remove(dir_ / "resources" / "Strings_drillName.txt");
  try {
    // The constructor loads the tables, so the failure line is reached only if it did not throw.
    TextParser parser;
    ADD_FAILURE() << "loaded without Strings_drillName";
  } catch (const StringTableError& e) {
    EXPECT_EQ(e.resource(), "Strings_drillName");
    EXPECT_THAT(e.what(), HasSubstr("is missing"));
  }
  // Valid JSON, but an array where the table must be an object.
  Write("Strings_drillName", "[\"not\", \"an object\"]");
  EXPECT_THROW(TextParser::LoadTables(), StringTableError);
  // Cut off in the middle, so the parser's own error has to arrive as a StringTableError that
  // names the table.
  Write("Strings_drillName", "{\"7\": ");
  try {
    TextParser::LoadTables();
    ADD_FAILURE();
  } catch (const StringTableError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Strings_drillName: is not JSON"));
  }
}

}  // namespace
