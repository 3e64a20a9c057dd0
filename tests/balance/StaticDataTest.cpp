/*
 * Checks the way from enciphered table resources to typed balance rows: loading and caching,
 * lookups by level or stage, and the errors a bad file or row raises. Tests on the fixture read
 * resources built from the shipped sources, while the row-parsing tests hand literal JSON to the
 * parsers and need neither files nor key. Loaded tables stay in a cache that outlives a single
 * request, so StaticData::Reset must come before a load that is meant to read the files again.
 */
#include "TableFixture.h"
#include "balance/DrillStaticData.h"
#include "balance/JSONParser.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "balance/StaticDataError.h"
#include "balance/TableRows.h"
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>

namespace {

using ::testing::HasSubstr;
using StaticDataTest = TableFixture;

TEST_F(StaticDataTest, DrillLookupsClampAtBothEndsAndKeepTheAmountsEnciphered) {
  DrillStaticData drills;
  drills.MakeData();
  ASSERT_EQ(drills.drillDatas.size(), 60u);
  // The clamp has to come before the level is turned into an index: INT_MIN minus 1 would overflow
  // an int.
  for (int lv : {0, -5, 1, INT_MIN}) EXPECT_EQ(drills.GetDrillData(lv).lv, 1) << lv;
  for (int lv : {60, 61, INT_MAX}) EXPECT_EQ(drills.GetDrillData(lv).lv, 60) << lv;
  EXPECT_EQ(drills.GetExp(0), drills.drillDatas.front().exp);

  const DrillStatic first = drills.GetDrillData(1);
  EXPECT_EQ(first.GetPurchasePrice().ToString(), "1000");
  EXPECT_NE(first.purchasePrice, "1000");
  EXPECT_EQ(AES::Decrypt(first.earning, kKey), first.GetEarning().ToString());
}

TEST_F(StaticDataTest, LevelLookupsClampAndTheCurveMirrorsTheRows) {
  LvStaticData levels;
  levels.MakeData();
  ASSERT_FALSE(levels.dataLists.empty());
  ASSERT_EQ(levels.ExpLv.size(), levels.dataLists.size());
  EXPECT_EQ(levels.GetData(0).lv, 1);
  EXPECT_EQ(levels.GetData(-5).lv, 1);
  // Levels run from 1 without gaps, so the row count is also the highest level.
  const int last = static_cast<int>(levels.dataLists.size());
  EXPECT_EQ(levels.GetData(last + 1).lv, last);
  for (size_t i = 0; i < levels.ExpLv.size(); ++i) EXPECT_EQ(levels.ExpLv[i], levels.dataLists[i].needExp);
}

// A stage outside the table throws instead of falling back to the nearest row, so HasStage or
// LastStage is the way to ask first.
TEST_F(StaticDataTest, StageLookupIsUnclampedAndRefusesStagesWithoutARow) {
  StageStaticData stages;
  stages.MakeData();
  ASSERT_GT(stages.LastStage(), 1);
  EXPECT_EQ(stages.GetData(1).earingUp, 1.0);
  EXPECT_EQ(stages.GetData(stages.LastStage()).stage, stages.LastStage());
  EXPECT_THROW(stages.GetData(stages.LastStage() + 1), std::out_of_range);
  EXPECT_THROW(stages.GetData(0), std::out_of_range);
  EXPECT_FALSE(stages.HasStage(stages.LastStage() + 1));
}

// A percentage p becomes p x 0.01 + 1.0, so 50 gives 1.5. The 30-digit reserve exceeds 64 bits and
// the precision of a double, so it must get from JSON string to BigInt without passing through
// either.
TEST(StageRows, PercentageBecomesAMultiplierAndReservesKeepEveryDigit) {
  auto rows = StageStaticData::ParseRows(nlohmann::json::parse(R"([
    {"stage": 1, "earingUp": 0, "goldReserve": "1000"},
    {"stage": 2, "earingUp": 50, "goldReserve": "123456789012345678901234567890"},
    {"stage": 3, "earingUp": 15, "goldReserve": "5"}])"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].earingUp, 1.0);
  EXPECT_EQ(rows[1].earingUp, 1.5);
  // The double nearest to 1.15 lies just below it, so the fixed-point factor is 114.
  EXPECT_EQ(rows[2].earingUp, 1.15);
  EXPECT_LT(rows[2].earingUp * 100.0, 115.0);
  EXPECT_EQ(rows[1].goldReserve.ToString(), "123456789012345678901234567890");
}

TEST_F(StaticDataTest, FirstRequestLoadsEveryTableOnceAndLaterOnesUseTheCache) {
  StaticData::getData(FileName::drillData);
  // With the files gone, another table still comes from the cache.
  std::filesystem::remove_all(dir_ / "resources");
  EXPECT_TRUE(StaticData::getData(FileName::lvData).is_array());
  EXPECT_EQ(TableRows::DrillPrices().size(), 11u);
  EXPECT_EQ(TableRows::RestTimes().size(), 11u);
  const auto quests = TableRows::Quests();
  ASSERT_FALSE(quests.empty());
  for (size_t i = 0; i < quests.size(); ++i) EXPECT_EQ(quests[i].num, static_cast<int>(i));
}

TEST_F(StaticDataTest, ADamagedResourceStopsTheLoadWithItsName) {
  struct Case {
    const char* resource;
    std::function<void(const std::filesystem::path&)> damage;
    const char* message;
  };
  // The cases follow the steps of a load: no file, text that is not cipher text, cipher text made
  // with a different key, and cut-off JSON under the right key, which gets past deciphering and
  // fails in the parser.
  const Case cases[] = {
      {"JSON_quest", [](const auto& f) { std::filesystem::remove(f); }, "is missing"},
      {"JSON_soundResource", [](const auto& f) { engine::WriteFileAtomic(f, "this is not cipher text!"); }, "does not decipher"},
      {"JSON_stageData", [](const auto& f) { engine::WriteFileAtomic(f, AES::Encrypt("[1, 2", "another key of sixteen bytes 32b")); },
       "does not decipher"},
      {"JSON_lvData", [](const auto& f) { engine::WriteFileAtomic(f, AES::Encrypt("{\"lv\": 1,", kKey)); }, "is not JSON"},
  };
  for (const auto& c : cases) {
    // Without the reset, tables cached by the previous round would answer and the damage would go
    // unread. The build then restores the files, so each round has one damaged resource.
    StaticData::Reset();
    TableGen::Build(Source("tables"), Source("strings"), dir_ / "resources", kKey);
    c.damage(Resource(c.resource));
    try {
      StaticData::getData(FileName::drillData);  // any table: they load together
      ADD_FAILURE() << c.resource << ": no error";
    } catch (const StaticDataError& e) {
      EXPECT_EQ(e.resource(), c.resource);
      EXPECT_THAT(e.what(), HasSubstr(c.resource));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
    // Nothing half-loaded is kept: repaired files load.
    TableGen::Build(Source("tables"), Source("strings"), dir_ / "resources", kKey);
    // No Reset stands between the failed load and this one, so a failure that left the cache
    // marked as loaded would show here.
    EXPECT_NO_THROW(StaticData::getData(FileName::drillData)) << c.resource;
  }
}

// Messages count rows from 1 while quest numbers start at 0, so a first quest with num 1 is
// reported at row 1. The value 3000000000 is above 2147483647, the largest 32-bit int, and must be
// refused, not wrapped.
TEST(TableRowsParse, AFaultyRowNamesTheResourceTheRowAndTheField) {
  struct Case {
    std::function<void()> parse;
    const char* message;
  };
  using nlohmann::json;
  const Case cases[] = {
      {[] { DrillStaticData::ParseRows(json::parse(R"([{"lv": 1, "earning": "1", "gemPrice": "1", "boxOpenMin": 1, "boxOpenMax": 1, "exp": 1}])")); },
       "JSON_drillData: row 1: field \"purchasePrice\": missing"},
      {[] { LvStaticData::ParseRows(json::parse(R"([{"lv": 1, "rewardGold": "-5", "rewardFairystone": 0, "needExp": 0}])")); },
       "JSON_lvData: row 1: field \"rewardGold\""},
      {[] { LvStaticData::ParseRows(json::parse(R"([{"lv": 1, "rewardGold": "5", "rewardFairystone": 0, "needExp": 3000000000}])")); },
       "field \"needExp\": does not fit a 32-bit integer"},
      {[] { StageStaticData::ParseRows(json::parse(R"({"stage": 1})")); }, "JSON_stageData: expected an array of rows"},
      {[] { StageStaticData::ParseRows(json::parse("[]")); }, "JSON_stageData: has no rows"},
      {[] { TableRows::ParseQuests(json::parse(R"([{"num": 1, "needLv": 2, "needQuantity": 1, "rewardQuantity": 1}])")); },
       "JSON_quest: row 1: field \"num\""},
  };
  for (const auto& c : cases) {
    try {
      c.parse();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const StaticDataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
