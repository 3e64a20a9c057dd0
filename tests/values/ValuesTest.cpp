#include "values/BigInt.h"
#include "values/StoreKey.h"
#include "values/VxStringBuilder.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(VxStringBuilder, JoinsIntoNewTextsThatOutliveTheNextUse) {
  std::string first = VxStringBuilder::Apend({"drill", "lv", "7"});
  std::string second = VxStringBuilder::Apend({"a", "", "b"});
  EXPECT_EQ(first, "drilllv7");
  EXPECT_EQ(second, "ab");
  std::optional<std::string> none;
  // An empty optional adds no characters, so the parts join as "d_s_data", "lv", "59" and "-1".
  EXPECT_EQ(VxStringBuilder::ApendObjects("d_s_data", "lv", 59, none, -1), "d_s_datalv59-1");
  const char* null = nullptr;
  EXPECT_EQ(VxStringBuilder::ApendObjects("x", null), "x");
  VxStringBuilder builder;
  EXPECT_EQ(builder.apend({"Time", "pauseTime"}), "TimepauseTime");
  VxStringBuilder::Clear();
  // Clear must give back the buffer as well as the text: the capacity returns to that of a fresh
  // string.
  EXPECT_EQ(VxStringBuilder::sb.capacity(), std::string().capacity());
  EXPECT_EQ(StoreKey::Of("achievement", "com", 3).text, "achievementcom3");
}

TEST(BigInt, ByteFormRoundTrips) {
  // The values sit on byte borders: 255 fills one byte, 256 needs a second, and -65536 has two
  // zero low bytes that must survive the trip.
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
  // The magnitude of INT64_MIN is one more than INT64_MAX, so it can't be had by negating within
  // int64_t.
  EXPECT_EQ(BigInt(INT64_MIN).ToString(), "-9223372036854775808");
}

// Every operation against GMP's own integers, on values of every sign and of 0 to 20 limbs,
// so that both the values kept inside the object and those on the heap are crossed, and with
// the result written over an operand.
TEST(BigInt, ArithmeticAgreesWithGmp) {
  std::mt19937_64 random(7);
  std::vector<mpz_class> values = {0, 1, -1, 2, mpz_class("18446744073709551615"), mpz_class("-18446744073709551616"),
                                   mpz_class("9223372036854775807"), mpz_class("-9223372036854775808"), mpz_class("9223372036854775808")};
  for (int limbs = 1; limbs <= 20; ++limbs) {
    for (int k = 0; k < 3; ++k) {
      mpz_class v = 0;
      for (int i = 0; i < limbs; ++i) v = (v << 64) + mpz_class(std::to_string(random()));
      if (k == 1) v = -v;
      if (k == 2) v = (mpz_class(1) << (64 * limbs)) - 1;  // all ones: every carry ripples
      values.push_back(v);
    }
    // A one above zero limbs: subtracting in place, the borrow ripples through all of them.
    values.push_back(mpz_class(1) << (64 * limbs));
  }
  auto big = [](const mpz_class& z) { return BigInt::FromString(z.get_str()); };
  auto same = [](const BigInt& b, const mpz_class& z) { return b.ToString() == z.get_str(); };
  for (const auto& x : values) {
    ASSERT_TRUE(same(big(x), x)) << x;
    EXPECT_EQ(big(x).ToInt64Saturated(), mpz_class(x).fits_slong_p() ? mpz_class(x).get_si() : (x < 0 ? INT64_MIN : INT64_MAX)) << x;
    EXPECT_EQ(big(x).Sign(), sgn(x)) << x;
    // The byte form is GMP's export of the magnitude, least significant byte first.
    std::string bytes(1 + (mpz_sizeinbase(x.get_mpz_t(), 2) + 7) / 8, '\0');
    size_t written = 0;
    if (x != 0) mpz_export(bytes.data() + 1, &written, -1, 1, 0, 0, x.get_mpz_t());
    bytes.resize(1 + written);
    bytes[0] = x < 0 ? '-' : '+';
    EXPECT_EQ(big(x).ToBytes(), bytes) << x;
    ASSERT_TRUE(same(*BigInt::FromBytes(bytes), x)) << x;
    for (const auto& y : values) {
      const BigInt a = big(x), b = big(y);
      ASSERT_TRUE(same(a + b, x + y)) << x << " + " << y;
      ASSERT_TRUE(same(a - b, x - y)) << x << " - " << y;
      ASSERT_TRUE(same(a * b, x * y)) << x << " * " << y;
      if (y != 0) {
        ASSERT_TRUE(same(a / b, x / y)) << x << " / " << y;  // both truncate
      }
      EXPECT_EQ(a < b, x < y) << x << " < " << y;
      EXPECT_EQ(a == b, x == y) << x << " == " << y;
      BigInt c = a;
      c += b;
      ASSERT_TRUE(same(c, x + y)) << x << " += " << y;
      c = a;
      c -= b;
      ASSERT_TRUE(same(c, x - y)) << x << " -= " << y;
      c = a;
      c *= b;
      ASSERT_TRUE(same(c, x * y)) << x << " *= " << y;
      c = b;
      c = a * c;  // the result written over the right operand
      ASSERT_TRUE(same(c, x * y)) << x << " * " << y << " into the right";
    }
    BigInt self = big(x);
    self += self;
    EXPECT_TRUE(same(self, x + x)) << x;
    self = big(x);
    self -= self;
    EXPECT_TRUE(self.IsZero()) << x;
    self = big(x);
    self *= self;
    EXPECT_TRUE(same(self, x * x)) << x;
    EXPECT_TRUE(same(-big(x), -x)) << x;
    EXPECT_DOUBLE_EQ(big(x).ToDouble(), x.get_d()) << x;
  }
}

}  // namespace
