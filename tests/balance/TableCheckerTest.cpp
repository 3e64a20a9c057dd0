/*
 * Checks that the table checker accepts the shipped JSON sources and refuses damaged ones with an
 * error that leads to the faulty spot. Most cases load a good source, change one thing in memory,
 * turn it back into text and look for pieces of the expected message in the TableError. The
 * shipped files are read but not written, so cases do not affect each other. Faults that a parsed
 * JSON value cannot hold are given as raw text instead.
 */
#include "TableChecker.h"
#include "TableFixture.h"
#include "balance/FormulaData.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// If the file cannot be opened, the text stays empty and json::parse throws, so a missing source
// fails the test instead of passing as an empty table.
json Load(const char* folder, const std::string& name) {
  std::ifstream in(TableFixture::Source(folder) / (name + ".json"));
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// One fault and the error it must cause. The change works on a parsed copy of the shipped table,
// so it should break a single rule; a second fault could be reported first and hide the one under
// test.
struct Broken {
  const char* what;
  FileName table;
  std::function<void(json&)> change;
  std::vector<const char*> message;  // every piece must be in the error
};

// Tables are found by walking the enum, so a new FileName needs a source of the same name. The two
// string tables are listed by hand, and a new one needs its own line here.
TEST(TableChecker, TheShippedSourcesPass) {
  for (int i = 0; i < kFileNameCount; ++i) {
    auto name = std::string(ToString(static_cast<FileName>(i)));
    EXPECT_NO_THROW(TableChecker::CheckTable(static_cast<FileName>(i), name, Load("tables", name).dump())) << name;
  }
  EXPECT_NO_THROW(TableChecker::CheckStrings(StringFileName::defaults, "d", Load("strings", "Strings_defaults").dump()));
  EXPECT_NO_THROW(TableChecker::CheckStrings(StringFileName::drillName, "n", Load("strings", "Strings_drillName").dump()));
}

TEST(TableChecker, ABrokenTableIsRefusedWithItsFileRowAndField) {
  // Indexes here start at 0 but rows in messages at 1: swapping t[11] and t[12] puts level 13 into
  // row 12, which must be 12. A percentage of 130 gives 2.3, and 2.3 x 100 is 229.99..., which is
  // cut to 229, hence x2.29 in the message. Quest numbers start at 0, so row 4 must hold num 3.
  const Broken cases[] = {
      {"a missing level", FileName::drillData, [](json& t) { t.erase(t.begin() + 20); }, {"drillData.json", "has 59 rows", "exactly 60"}},
      {"rows out of order", FileName::drillData, [](json& t) { std::swap(t[11], t[12]); }, {"row 12", "\"lv\"", "must be 12"}},
      {"box above the level", FileName::drillData, [](json& t) { t[2]["boxOpenMax"] = 4; }, {"row 3", "\"boxOpenMax\"", "outside 1 ... 3"}},
      {"box bounds crossed", FileName::drillData, [](json& t) { t[9]["boxOpenMin"] = t[9]["boxOpenMax"].get<int>() + 1; },
       {"row 10", "\"boxOpenMin\"", "above boxOpenMax"}},
      {"price as a JSON number", FileName::drillData, [](json& t) { t[4]["purchasePrice"] = 62400; }, {"row 5", "\"purchasePrice\"", "JSON string"}},
      {"price with a letter", FileName::drillData, [](json& t) { t[4]["purchasePrice"] = "62a00"; }, {"row 5", "not decimal digits"}},
      {"price too small for the cut", FileName::drillData, [](json& t) { t[0]["purchasePrice"] = "99"; }, {"row 1", "below 100"}},
      {"a misspelt field", FileName::drillData, [](json& t) { t[7]["boxOpenMAx"] = 1; }, {"row 8", "\"boxOpenMAx\"", "not a field"}},
      {"earning falls", FileName::drillData, [](json& t) { t[30]["earning"] = "1"; }, {"row 31", "\"earning\"", "below the previous"}},
      {"a multiplier the cut shortens", FileName::stageData, [](json& t) { t[13]["earingUp"] = 130; }, {"row 14", "\"earingUp\"", "x2.29"}},
      {"a stage number gap", FileName::stageData, [](json& t) { t[3]["stage"] = 5; }, {"stageData.json", "row 4", "\"stage\""}},
      {"experience that falls", FileName::lvData, [](json& t) { t[5]["needExp"] = 1; }, {"lvData.json", "row 6", "\"needExp\"", "does not rise"}},
      {"a first level that needs experience", FileName::lvData, [](json& t) { t[0]["needExp"] = 5; }, {"row 1", "must need 0"}},
      {"a quest out of place", FileName::quest, [](json& t) { t[3]["num"] = 7; }, {"quest.json", "row 4", "\"num\"", "must be 3"}},
      {"a quest level beyond the table", FileName::quest, [](json& t) { t.back()["needLv"] = 61; }, {"\"needLv\"", "outside 1 ... 60"}},
      {"an upgrade level missing", FileName::reduceDrillPrice, [](json& t) { t.erase(t.end() - 1); }, {"reduceDrillPrice.json", "exactly 11"}},
      {"a full discount", FileName::reduceDrillPrice, [](json& t) { t[10]["salePercent"] = 100; }, {"row 11", "\"salePercent\""}},
      {"a rest cap of a minute", FileName::increaseRestTimeEarn, [](json& t) { t[0]["maxRestTime"] = 60; }, {"row 1", "\"maxRestTime\""}},
  };
  for (const auto& c : cases) {
    auto name = std::string(ToString(c.table));
    // Loaded afresh for each case, so that faults do not pile up.
    json table = Load("tables", name);
    c.change(table);
    try {
      TableChecker::CheckTable(c.table, name + ".json", table.dump(2));
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const TableError& e) {
      // Matching piece by piece pins the file, row or field and the reason, and leaves the wording
      // between them free to change.
      for (const char* piece : c.message) EXPECT_THAT(e.what(), HasSubstr(piece)) << c.what;
    }
  }
}

TEST(TableChecker, TextFaultsThatWouldReachThePlayer) {
  struct Case {
    const char* what;
    StringFileName table;
    std::function<void(json&)> change;
    std::vector<const char*> message;
  };
  // A text can be wrong by itself, against the other languages, or against the arguments the game
  // passes. A single space counts as empty. Drill names are keyed "1" to "60", so dropping "37"
  // leaves a gap and "61" has no drill; it copies the entry of "60" so that the key is the only
  // thing wrong.
  const Case cases[] = {
      {"a key of the game missing", StringFileName::defaults, [](json& t) { t.erase("maxLv"); }, {"key \"maxLv\"", "missing"}},
      {"a language missing", StringFileName::defaults, [](json& t) { t["shop"].erase("ch1"); }, {"key \"shop\"", "column \"ch1\"", "missing"}},
      {"a placeholder lost in translation", StringFileName::defaults, [](json& t) { t["reduceDrillPrice"]["jp"] = "ドリル価格ダウン"; },
       {"key \"reduceDrillPrice\"", "column \"jp\"", "{0}"}},
      {"a placeholder the code does not pass", StringFileName::defaults, [](json& t) { t["severErrorMessage"]["en"] = "Error {0} {1}"; },
       {"key \"severErrorMessage\"", "column \"en\""}},
      {"languages that disagree", StringFileName::defaults,
       [](json& t) { t["lvUpTitle"]["en"] = "Level {0}!"; }, {"key \"lvUpTitle\"", "other placeholders"}},
      {"an unclosed brace", StringFileName::defaults, [](json& t) { t["ok"]["kr"] = "확인 {"; }, {"key \"ok\"", "column \"kr\"", "never closed"}},
      {"an empty text", StringFileName::defaults, [](json& t) { t["close"]["en"] = " "; }, {"key \"close\"", "empty"}},
      {"a drill without a name", StringFileName::drillName, [](json& t) { t.erase("37"); }, {"key \"37\"", "missing"}},
      {"a name keyed off the table", StringFileName::drillName, [](json& t) { t["61"] = t["60"]; }, {"key \"61\""}},
  };
  for (const auto& c : cases) {
    auto name = std::string("Strings_") + std::string(EnumParser::Name(c.table));
    json table = Load("strings", name);
    c.change(table);
    try {
      TableChecker::CheckStrings(c.table, name + ".json", table.dump(2));
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const TableError& e) {
      // The pieces above give only key, column and reason, so the file name is checked here for
      // every case.
      EXPECT_THAT(e.what(), HasSubstr(name + ".json")) << c.what;
      for (const char* piece : c.message) EXPECT_THAT(e.what(), HasSubstr(piece)) << c.what;
    }
  }
}

// Both inputs are written as raw text because they would not survive the load, change and dump
// used above: the first does not parse, and a parsed JSON object keeps just one value per key, so
// the duplicate would vanish before the check.
TEST(TableChecker, SyntaxErrorsAndDuplicateKeysAreFound) {
  try {
    TableChecker::CheckTable(FileName::quest, "quest.json", "[\n  {\"num\": 0,,}\n]");
    ADD_FAILURE();
  } catch (const TableError& e) {
    EXPECT_THAT(e.what(), HasSubstr("quest.json: not valid JSON at line 2"));
  }
  try {
    TableChecker::CheckStrings(StringFileName::drillName, "names.json", R"({"1": {"en": "a"}, "1": {"en": "b"}})");
    ADD_FAILURE();
  } catch (const TableError& e) {
    EXPECT_THAT(e.what(), HasSubstr("key \"1\" appears twice"));
  }
}

}  // namespace
