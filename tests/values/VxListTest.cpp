/*
 * Checks that VxList mirrors a stored array of texts. A list is built from a document name and key
 * parts, reads what is stored there, and writes its changes back, so the tests look at both
 * items() and SaveData. Building a second list on the same key shows what was really kept.
 */
#include "values/VxList.h"

#include "tests/support/DocumentStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using Json = SaveData::Json;

struct VxListTest : ::testing::Test, DocumentStoreFixture {};

TEST_F(VxListTest, ReadsTheStoredElementsAndKeepsEveryChangeInTheStoredArray) {
  SaveData::SetArray("quest", Json::array({"3", "1", "4", "1"}), "done", 2);
  // The leading 8 adds no element: the list holds just the four stored ones.
  VxList<int> list(8, "quest", "done", 2);
  EXPECT_EQ(list.key, "done2");
  EXPECT_EQ(list.keys, (std::vector<std::string>{"done", "2"}));
  EXPECT_EQ(list.items(), (std::vector<int>{3, 1, 4, 1}));
  list.Add(5);
  list.Item(0, 9);
  // After Add and Item the list is 9, 1, 4, 1, 5; index 2 is the 4.
  list.RemoveAt(2);
  EXPECT_TRUE(list.Remove(1));   // the first 1 only
  EXPECT_FALSE(list.Remove(7));  // not there: the stored array is left alone
  EXPECT_EQ(list.items(), (std::vector<int>{9, 1, 5}));
  EXPECT_EQ(SaveData::getArray("quest", "done2"), Json::array({"9", "1", "5"}));
  EXPECT_THROW(list.RemoveAt(3), std::out_of_range);
  // The failed removal must leave the stored array as it was.
  EXPECT_EQ(SaveData::getArray("quest", "done2").size(), 3u);

  // The store carries the list to the next run.
  store->SaveNow();
  Restart();
  // This list is a new object, so 9, 1, 5 can only come from the saved data.
  VxList<int> again(0, "quest", "done", 2);
  EXPECT_EQ(again.items(), (std::vector<int>{9, 1, 5}));
}

TEST_F(VxListTest, ElementsOfEveryKindTravelAsTexts) {
  VxList<std::string> texts(0, "t", "names");
  // Nothing is stored under this key yet, and the list starts empty.
  EXPECT_EQ(texts.Count(), 0u);
  texts.Add("a$b \"c\"");
  texts.Add("");
  VxList<float> floats(0, "t", "f");
  floats.Add(0.1f);
  VxList<bool> flags(0, "t", "b");
  flags.Add(true);
  EXPECT_EQ(SaveData::getJSON("t", "names"), Json::array({"a$b \"c\"", ""}));
  EXPECT_EQ(SaveData::getJSON("t", "f"), Json::array({"0.1"}));
  // A bool is stored as "True" with a capital T, and must read back from that form.
  EXPECT_EQ(SaveData::getJSON("t", "b"), Json::array({"True"}));
  EXPECT_EQ(VxList<std::string>(0, "t", "names").items(), texts.items());
  EXPECT_EQ(VxList<float>(0, "t", "f").Item(0), 0.1f);
  EXPECT_TRUE(VxList<bool>(0, "t", "b")[0]);
}

TEST_F(VxListTest, AnElementThatDoesNotReadIsTheDefaultWithAWarning) {
  SaveData::SetArray("q", Json::array({"12", "twelve", 13}), "n");
  VxList<int> list(0, "q", "n");
  // The bad text keeps its place as 0, so later indexes do not shift, and the bare number 13 reads
  // as well as the text "12".
  EXPECT_EQ(list.items(), (std::vector<int>{12, 0, 13}));
  EXPECT_TRUE(folder.Logged(engine::log::Level::Warning, "element 1 \"twelve\" does not read"));
}

}  // namespace
