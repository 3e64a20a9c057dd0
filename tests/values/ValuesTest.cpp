#include "values/BigInt.h"
#include "values/StoreKey.h"
#include "values/VxStringBuilder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(VxStringBuilder, JoinsIntoNewTextsThatOutliveTheNextUse) {
  std::string first = VxStringBuilder::Apend({"drill", "lv", "7"});
  std::string second = VxStringBuilder::Apend({"a", "", "b"});
  EXPECT_EQ(first, "drilllv7");
  EXPECT_EQ(second, "ab");
  std::optional<std::string> none;
  EXPECT_EQ(VxStringBuilder::ApendObjects("d_s_data", "lv", 59, none, -1), "d_s_datalv59-1");
  const char* null = nullptr;
  EXPECT_EQ(VxStringBuilder::ApendObjects("x", null), "x");
  VxStringBuilder builder;
  EXPECT_EQ(builder.apend({"Time", "pauseTime"}), "TimepauseTime");
  VxStringBuilder::Clear();
  EXPECT_EQ(VxStringBuilder::sb.capacity(), std::string().capacity());
  EXPECT_EQ(StoreKey::Of("achievement", "com", 3).text, "achievementcom3");
}

TEST(BigInt, ByteFormRoundTrips) {
  for (const char* text : {"0", "1", "-1", "255", "256", "-65536", "123456789012345678901234567890",
                           "-340282366920938463463374607431768211456"}) {
    BigInt v = BigInt::FromString(text);
    auto back = BigInt::FromBytes(v.ToBytes());
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, v) << text;
  }
  EXPECT_EQ(BigInt().ToBytes(), "+");
  EXPECT_FALSE(BigInt::FromBytes(""));
  EXPECT_FALSE(BigInt::FromBytes("x12"));
  EXPECT_EQ(BigInt(INT64_MIN).ToString(), "-9223372036854775808");
}

}  // namespace
