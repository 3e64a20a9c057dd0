/*
 * Checks that typed value holders, made from nothing but a key, read and write through the current
 * save store and that their values survive a restart. A write goes from the holder into one of the
 * store's dictionaries, a pause puts the store on disk, and a new store loads it again. Holders of
 * different types can share a dictionary, so the tests also fix the exact keys and the stored
 * form. The fixture has to have a store in place before a holder is used.
 */
#include "persistence/DataSaveBinary.h"
#include "tests/persistence/SaveTestFolder.h"
#include "values/GameData.h"
#include "values/SecureInt.h"
#include "values/VxBigInt.h"
#include "values/VxBool.h"
#include "values/VxDouble.h"
#include "values/VxFloat.h"
#include "values/VxInt.h"
#include "values/VxLong.h"
#include "values/VxSecureBigInt.h"
#include "values/VxSecureInt.h"
#include "values/VxSecureLong.h"
#include "values/VxSecureString.h"
#include "values/VxString.h"
#include "values/VxVector2.h"
#include "values/VxVector3.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

// The folder is declared before the store, so it exists before the store is made and outlives it.
struct HolderTest : ::testing::Test {
  SaveTestFolder folder;
  std::unique_ptr<DataSaveBinary> store;
  HolderTest() { Restart(); }
  // A new store made from what is on disk, as after the next start.
  DataSaveBinary& Restart() {
    // The old store goes first, so two stores never exist side by side and nothing can be read
    // from the old one's memory.
    store.reset();
    store = std::make_unique<DataSaveBinary>();
    store->MakeData();
    return *store;
  }
};

TEST_F(HolderTest, AValueWrittenThenPauseSavedIsReadBackAfterARestart) {
  struct Case {
    const char* name;
    std::function<void()> write;
    std::function<bool()> readBack;
  };
  // Writing and reading use separate temporary holders, so a value can only come back through the
  // store. The numbers are picked to show loss: INT64_MIN and INT64_MAX are the ends of their
  // type, 1e-300 is too small for a float, and the big integers do not fit in 64 bits.
  const Case cases[] = {
      {"VxInt", [] { VxInt("lvData", "lv").val(-42); }, [] { return VxInt("lvData", "lv").val() == -42; }},
      {"VxLong", [] { VxLong("Time", "pauseTime").val(INT64_MIN); }, [] { return VxLong("Time", "pauseTime").val() == INT64_MIN; }},
      {"VxFloat", [] { VxFloat("gameData", "currentVer").val(0.1f); }, [] { return VxFloat("gameData", "currentVer").val() == 0.1f; }},
      {"VxDouble", [] { VxDouble("d", "x").val(1e-300); }, [] { return VxDouble("d", "x").val() == 1e-300; }},
      {"VxBool", [] { VxBool("drill", "nowWork", 3).val(true); }, [] { return VxBool("drill", "nowWork", 3).val(); }},
      {"VxString", [] { VxString("gameData", "userId").val("\xea\xb3\xa8 id"); },
       [] { return VxString("gameData", "userId").val() == "\xea\xb3\xa8 id"; }},
      {"VxString empty", [] { VxString("s", "empty").val(""); }, [] { return VxString("s", "empty").val() == ""; }},
      {"VxBigInt", [] { VxBigInt("stage", "dig").SetValue("-1234567890123456789012345"); },
       [] { return VxBigInt("stage", "dig").val() == BigInt::FromString("-1234567890123456789012345"); }},
      {"VxVector2", [] { VxVector2("pos").val({1.5f, -2.0f}); }, [] { return VxVector2("pos").val() == engine::Vec2(1.5f, -2.0f); }},
      {"VxVector3", [] { VxVector3("p3").val({1, 2, 3}); }, [] { return VxVector3("p3").val() == VxVector3::Vector3{1, 2, 3}; }},
      {"VxSecureInt", [] { VxSecureInt("currency", "gem").AddValue(77); }, [] { return VxSecureInt("currency", "gem").val() == 77; }},
      {"VxSecureLong", [] { VxSecureLong("l", "s").val(INT64_MAX); }, [] { return VxSecureLong("l", "s").val() == INT64_MAX; }},
      {"VxSecureBigInt", [] { VxSecureBigInt("currency", "gold").AddValue("9999999999999999999999"); },
       [] { return VxSecureBigInt("currency", "gold").val() == BigInt::FromString("9999999999999999999999"); }},
      {"VxSecureString", [] { VxSecureString("s", "secret").val("text"); }, [] { return VxSecureString("s", "secret").val() == "text"; }},
  };
  for (const auto& c : cases) {
    c.write();
    // The pause is what saves; without it Restart would load a store that lacks the value just
    // written.
    store->OnApplicationPause(true);
    Restart();
    EXPECT_TRUE(c.readBack()) << c.name;
  }
}

// The same key serves for all the types, as nothing is stored under it. Numbers read 0 and flags
// false, but text reads as nullopt, which callers can tell from an empty string.
TEST_F(HolderTest, AbsentKeysReadTheirAbsentValues) {
  EXPECT_EQ(VxInt("a").val(), 0);
  EXPECT_EQ(VxLong("a").val(), 0);
  EXPECT_EQ(VxFloat("a").val(), 0.0f);
  EXPECT_EQ(VxDouble("a").val(), 0.0);
  EXPECT_FALSE(VxBool("a").val());
  EXPECT_EQ(VxString("a").val(), std::nullopt);
  EXPECT_TRUE(VxBigInt("a").val().IsZero());
  EXPECT_EQ(VxVector3("a").val(), VxVector3::Vector3{});
  EXPECT_EQ(VxSecureInt("a").val(), 0);
  EXPECT_TRUE(VxSecureBigInt("a").val().IsZero());
  EXPECT_EQ(VxSecureString("a").val(), std::nullopt);
  EXPECT_TRUE(store->binaryData.Empty());  // reading writes nothing
}

TEST_F(HolderTest, KeysAreThePartsJoinedAndDictionariesAreSharedOnlyWithinAType) {
  VxInt lv("lvData", "lv");
  lv.val(5);
  lv.val(5);
  EXPECT_EQ(lv.key(), "lvDatalv");
  // Writing the same key twice replaces the entry and does not add a second one.
  EXPECT_EQ(store->binaryData._intVal.size(), 1u);
  EXPECT_EQ(store->GetInt("lvDatalv"), 5);
  // A number part is appended as decimal text, so drill, lv and 7 give drilllv7. No separator is
  // put between the parts, so different splits of the same letters name the same entry.
  EXPECT_EQ(VxInt("drill", "lv", 7).key(), "drilllv7");
  EXPECT_EQ(VxVector2("pos").key(), "pos");
  // A vector has no dictionary of its own: it is kept as two floats, under its key with x and y
  // added.
  VxVector2("pos").val({3, 4});
  EXPECT_EQ(store->GetFloat("posx"), 3.0f);
  EXPECT_EQ(store->GetFloat("posy"), 4.0f);

  // Text and integers live in separate dictionaries, so the integer under the same key is still
  // absent and reads 0.
  VxString("same").val("text");
  EXPECT_EQ(VxInt("same").val(), 0);
  // The secure and the plain integer holder use the same entry, so the 9 replaces the 5 written
  // above and shows through either of them.
  VxSecureInt("lvData", "lv").val(9);
  EXPECT_EQ(VxInt("lvData", "lv").val(), 9);
  // Big integers are kept as decimal text among the strings, so a string holder with the same key
  // sees "12".
  VxBigInt("shared").SetValue(12);
  EXPECT_EQ(VxString("shared").val(), "12");
  EXPECT_EQ(VxSecureBigInt("shared").val(), BigInt(12));

  // No text is not the empty text, and writing no text removes the entry.
  VxString s("maybe");
  s.val("");
  EXPECT_EQ(VxString("maybe").val(), "");
  s.val(std::nullopt);
  EXPECT_EQ(VxString("maybe").val(), std::nullopt);
}

TEST_F(HolderTest, BigIntegersStoreExactDecimalText) {
  VxBigInt gold("currency", "gold");
  // The absent value counts as 0, so adding -5 stores "-5". The next two additions give a number
  // ending in 118 and then, with the 5 back, one ending in 123.
  gold.AddValue(int32_t{-5});
  EXPECT_EQ(store->GetString("currencygold"), "-5");
  gold.AddValue("12345678901234567890123");
  gold.AddValue(int64_t{5});
  EXPECT_EQ(store->GetString("currencygold"), "12345678901234567890123");
  // Bad text given by the caller throws before anything changes, so the earlier value is still
  // there. Bad text already in the store is treated differently below: it reads 0 and logs an
  // error naming the key.
  EXPECT_THROW(gold.SetValue("12a"), std::invalid_argument);
  EXPECT_EQ(gold.val(), BigInt::FromString("12345678901234567890123"));

  // A stored text that is empty reads 0; one that is not decimal (never ours) reads 0 too.
  store->SetString("odd", "");
  EXPECT_TRUE(VxBigInt("odd").val().IsZero());
  store->SetString("odd", "12 gold");
  EXPECT_TRUE(VxBigInt("odd").val().IsZero());
  EXPECT_TRUE(folder.Logged(engine::log::Level::Error, "odd"));
  EXPECT_EQ(store->GetString("odd"), "12 gold");  // left as it was until written
}

TEST_F(HolderTest, GameDataBindsItsKeysAndCountsPlayTime) {
  GameData data;
  data.MakeData();
  EXPECT_EQ(GameData::current, &data);
  // Saved values are found by these exact texts, so changing one would cut off what is already
  // saved. They do not always follow the member's name: socialGameId is kept under socialGameName.
  EXPECT_EQ(data.playTime->key(), "gameDataplayTime");
  EXPECT_EQ(data.currentVersion->key(), "gameDatacurrentVer");
  EXPECT_EQ(data.alreadyUseGame->key(), "gameDataalreadyUse");
  EXPECT_EQ(data.socialGameId->key(), "gameDatasocialGameName");
  EXPECT_EQ(data.gameCenterNickName->key(), "gameDatagamecenterNickName");
  EXPECT_EQ(data.userId->val(), std::nullopt);
  EXPECT_EQ(data.musicOff->key(), "gameDatamusicOff");
  EXPECT_FALSE(data.musicOff->val());
  EXPECT_FALSE(data.sfxOff->val());
  EXPECT_TRUE(data.eventAdded);
  // Each call adds one second and stores it at once, so 60 calls leave 60 in the store.
  for (int i = 0; i < 60; ++i) data.AddPlayTimeSec();
  EXPECT_EQ(store->GetInt("gameDataplayTime"), 60);
  EXPECT_EQ(store->binaryData._stringVal.size(), 0u);  // nothing else was written
}

TEST_F(HolderTest, InMemoryValuesLeaveNoTraceInTheStore) {
  // This holder keeps its value only in itself; the text given here makes no entry in the store.
  SecureInt temp("fairyTemp");
  temp.val(5);
  EXPECT_EQ(temp.val(), 5);
  EXPECT_TRUE(store->binaryData.Empty());
}

}  // namespace
