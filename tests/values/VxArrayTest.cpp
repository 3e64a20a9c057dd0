/*
 * Checks that VxArray and the array of texts in SaveData stay in step: a missing or short stored
 * array is padded to the length, and a write through Item reaches the store.
 */
#include "values/VxArray.h"

#include "tests/support/DocumentStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using Json = SaveData::Json;

struct VxArrayTest : ::testing::Test, DocumentStoreFixture {};

TEST_F(VxArrayTest, AShortStoredArrayIsPaddedWithNullTextsAndThoseElementsStayAtTheirDefault) {
  SaveData::SetArray("slot", Json::array({"7"}), "lv");
  VxArray<int> a(3, "slot", "lv");
  EXPECT_EQ(a.Length(), 3u);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(SaveData::getArray("slot", "lv"), Json::array({"7", "null", "null"}));
  a.Item(2, 5);
  EXPECT_EQ(SaveData::getArray("slot", "lv"), Json::array({"7", "null", "5"}));
  // The length is 3, so 2 is the last valid index; writing at 3 throws.
  EXPECT_THROW(a.Item(3, 1), std::out_of_range);
}

TEST_F(VxArrayTest, TheStoredArrayIsMadeWhenMissingAndKeepsElementsBeyondTheLength) {
  VxArray<std::string> names(2, "n", "names");
  EXPECT_EQ(SaveData::getArray("n", "names"), Json::array({"null", "null"}));
  EXPECT_EQ(names[0], "");
  SaveData::SetArray("n", Json::array({"1", "2", "3", "4"}), "long");
  VxArray<double> shorter(2, "n", "long");
  // Only indexes 0 and 1 are in reach, yet the stored "3" and "4" must not be cut off.
  EXPECT_EQ(shorter[1], 2.0);
  EXPECT_EQ(SaveData::getArray("n", "long").size(), 4u);
  // The document replaced underneath (a restore): a write pads it again.
  SaveData::RemoveData("n");
  // With the document gone, writing index 1 rebuilds both places, and the untouched index 0 is
  // stored as "null".
  shorter.Item(1, 0.5);
  EXPECT_EQ(SaveData::getArray("n", "long"), Json::array({"null", "0.5"}));
}

}  // namespace
