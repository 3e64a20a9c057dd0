/*
 * Pins the exact texts that amounts, damage and durations turn into, running tables of input and
 * expected output through NumberFormat. Money held as text and money held as int64_t go through
 * different overloads: with letters, the first cuts digits off and the second rounds, so each has
 * its own table. Calls that name no notation follow the preference in the current document folder,
 * which is state shared through the Platform singleton. The test that switches folders therefore
 * has to put the setting back before it ends.
 */
#include "text/NumberFormat.h"

#include "engine/platform/Platform.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using NF = NumberFormat;

// The suffix goes by the number of digits: 20 digits give 12 and ab (10^18), 30 give 123 and ae
// (10^27). The three decimals are the next digits as they stand, so 1234567 is 1.234M, not 1.235M.
// The steps end at am (10^51): 60 digits leave 60 - 51 = 9 before the point, without commas.
TEST(NumberFormat, MoneyTextOfAnyLengthIsCutToThreeDecimalsAndASuffix) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},
      {"999", "999"},
      {"1000", "1.000K"},
      {"123456", "123.456K"},
      {"1234567", "1.234M"},
      {"9876543210", "9.876B"},
      {"1234567890123", "1.234t"},
      {"1000000000000000", "1.000aa"},  // no "q" in this form
      {"999999999999999999", "999.999aa"},
      {"12345678901234567890", "12.345ab"},
      {"123456789012345678901234567890", "123.456ae"},
      {"1234567890123456789012345678901234567890123456789", "1.234al"},
      {"123456789012345678901234567890123456789012345678901", "123.456al"},
      {"1000000000000000000000000000000000000000000000000000", "1.000am"},  // 52 digits
      {"123456789012345678901234567890123456789012345678901234567890", "123456789.012am"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(NF::ToMString(std::string_view(in)), out) << in;
  // 53 digits leave 53 - 51 = 2 before the point.
  EXPECT_EQ(NF::ToMString("1" + std::string(52, '0')), "10.000am");
}

// Amounts below 1000 stay plain. Above that the exponent is the digit count less one, so 46 digits
// give e45, and 19999 shows the cut: rounding would give 2.00e4.
TEST(NumberFormat, ScientificNotationKeepsThreeDigitsAndThePowerOfTen) {
  const auto sci = NF::Notation::Scientific;
  const std::pair<const char*, const char*> texts[] = {
      {"0", "0"}, {"999", "999"}, {"1000", "1.00e3"}, {"12345", "1.23e4"}, {"19999", "1.99e4"},  // truncated, like the letters
      {"1234567890123456789012345678901234567890123456", "1.23e45"},
  };
  for (auto [in, out] : texts) EXPECT_EQ(NF::ToMString(std::string_view(in), sci), out) << in;
  const std::pair<int64_t, const char*> longs[] = {{-5, "-5"}, {999, "999"}, {1000, "1.00e3"}, {9223372036854775807, "9.22e18"}};
  for (auto [in, out] : longs) EXPECT_EQ(NF::ToMString(in, sci), out) << in;
  // The default follows the stored preference, which a new player does not have: the letters.
  EXPECT_EQ(NF::ToMString(std::string_view("12345")), "12.345K");
}

// Every amount on screen asks for the notation, so it is kept once read; however the setting
// changes (the settings screen, the preference written by other code, another document folder
// and its preferences), the next number follows it.
TEST(NumberFormat, TheNextNumberFollowsTheNotationSetting) {
  // Each folder starts with preferences that hold no notation, so letters are expected in both
  // until something is written.
  testing_support::TempFolder first("notation"), second("notation");
  auto& platform = engine::Platform::Get();
  platform.SetDocumentFolder(first.path());
  const std::string_view amount = "12345";
  EXPECT_EQ(NF::ToMString(amount), "12.345K");
  NF::SetNotation(NF::Notation::Scientific);
  EXPECT_EQ(NF::ToMString(amount), "1.23e4");
  EXPECT_EQ(NF::ToMString(int64_t{12345}), "1.23e4");
  NF::SetNotation(NF::Notation::Letters);
  EXPECT_EQ(NF::ToMString(amount), "12.345K");
  // Writes the preference without going through SetNotation, so a value remembered only by that
  // setter would still give letters here.
  platform.prefs().SetString(NF::notationKey, NF::kScientificName);
  EXPECT_EQ(NF::ToMString(amount), "1.23e4");
  platform.prefs().SetString("currentLan", "Korean");  // another preference leaves it as it is
  EXPECT_EQ(NF::ToMString(amount), "1.23e4");
  // The notation must be in the first folder's file before the switch, because the last check
  // reads it back from there.
  platform.prefs().Save();
  platform.SetDocumentFolder(second.path());
  EXPECT_EQ(NF::ToMString(amount), "12.345K") << "a new player's preferences hold no notation";
  platform.SetDocumentFolder(first.path());
  EXPECT_EQ(NF::ToMString(amount), "1.23e4") << "read again from the first folder's file";
  // Platform outlives this test while the temporary folders do not. The checks above are EXPECTs,
  // which do not return on failure, so this reset still runs.
  platform.SetDocumentFolder(std::filesystem::path());
}

// The suffix is chosen before rounding: 999999 is 999.999K, which rounds to 1,000.00K and does not
// move up to M. The steps end at q (10^15), so the largest int64_t keeps four digits before the
// point, grouped with a comma.
TEST(NumberFormat, MoneyFromALongRoundsToTwoDecimals) {
  const std::pair<int64_t, const char*> cases[] = {
      {-5, "-5"},
      {999, "999"},
      {1000, "1.00K"},
      {1234, "1.23K"},
      {1235, "1.24K"},  // half away from zero after 15 digits
      {12345, "12.35K"},
      {999999, "1,000.00K"},
      {2500000000, "2.50B"},
      {1234567890123, "1.23t"},
      {9223372036854775807, "9,223.37q"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(NF::ToMString(in), out) << in;
}

// Digits are split in fours from the right: 123456789 is 1, 2345, 6789. Long prints every group,
// zeros included, while Short keeps the top two and drops the rest unrounded, so 1234567890123
// ends in 2345억 although 6789 follows. Below 10000, and for the negative amount, no units appear.
// Dot gives commas even in Korean, and the type value 7 gives empty text.
TEST(NumberFormat, UnitGroupsOfKoreanJapaneseAndChinese) {
  struct Case {
    NF::Type type;
    Local lan;
    int64_t val;
    const char* out;
  };
  const Case cases[] = {
      {NF::Type::Long, Local::Korean, 9999, "9,999"},
      {NF::Type::Long, Local::Korean, -123456, "-123,456"},
      {NF::Type::Long, Local::Korean, 10000, "1만 0000"},
      {NF::Type::Long, Local::Korean, 123456789, "1억 2345만 6789"},
      {NF::Type::Long, Local::Korean, 1000000000000, "1조 0000억 0000만 0000"},
      {NF::Type::Long, Local::Korean, 12345678901234567, "1경 2345조 6789억 0123만 4567"},
      {NF::Type::Long, Local::Japanese, 123456789, "1億 2345万 6789"},
      {NF::Type::Long, Local::ChineseTraditional, 12345678901234567, "1頃 2345兆 6789億 0123万 4567"},
      {NF::Type::Long, Local::English, 123456789, "123,456,789"},
      {NF::Type::Long, Local::French, 123456789, "123,456,789"},
      {NF::Type::Short, Local::Korean, 9999, "9999"},
      {NF::Type::Short, Local::Korean, 123456789, "1억 2345만"},
      {NF::Type::Short, Local::Korean, 1234567890123, "1조 2345억"},
      {NF::Type::Short, Local::Korean, 12345678901234567, "1경 2345조"},
      {NF::Type::Short, Local::ChineseSimplified, 9999, "9,999"},
      {NF::Type::Short, Local::ChineseSimplified, 12345, "1万 2345"},
      {NF::Type::Short, Local::Japanese, 1234567890123, "1兆 2345億"},
      {NF::Type::Short, Local::English, 1234567, "1.23M"},
      {NF::Type::Dot, Local::Korean, 1234567, "1,234,567"},
      {static_cast<NF::Type>(7), Local::English, 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NF::ToNumString(c.val, c.type, c.lan), c.out) << c.val << " language " << static_cast<int>(c.lan);
}

// Korean splits in fours as above, with a, b, c, d as the units, and keeps two groups: 123456789
// becomes 1b 2345a and loses 6789. The other languages here match the rounded int64_t money form.
TEST(NumberFormat, DamageTextUsesLettersInKoreanAndSuffixesElsewhere) {
  const std::tuple<Local, int64_t, const char*> cases[] = {
      {Local::Korean, 999, "999"},         {Local::Korean, 12345, "1a 2345"},
      {Local::Korean, 123456789, "1b 2345a"}, {Local::Korean, 12345678901234567, "1d 2345c"},
      {Local::Japanese, 12345, "12.35K"},  {Local::English, 999, "999"},
  };
  for (auto [lan, val, out] : cases) EXPECT_EQ(NF::ToDamStr(val, lan), out) << val;
}

// A larger unit starts only past its boundary: 60 is still 60s and 86400 still 24h, while one
// second more moves up. The short form shows at most two units, so 3725 (1 h 2 min 5 s) loses its
// seconds.
TEST(NumberFormat, DurationsAtTheirBoundaries) {
  const std::pair<int64_t, const char*> shorts[] = {
      {0, "0s"},     {60, "60s"},     {61, "1m 1s"},      {120, "2m"},        {3600, "60m"},
      {3601, "1h 0m"}, {7200, "2h"}, {86400, "24h"},      {86401, "1d"},      {90000, "1d 1h"},
      {-5, "-5s"},   {(int64_t{1} << 32) + 61, "1m 1s"},  // only the low 32 bits count
  };
  for (auto [t, out] : shorts) EXPECT_EQ(NF::secToStringShort(t, Local::English), out) << t;
  EXPECT_EQ(NF::secToStringShort(90000, Local::Korean), "1일 1시간");
  EXPECT_EQ(NF::secToStringShort(3725, Local::Japanese), "1時 2分");
  EXPECT_EQ(NF::secToStringShort(90000, Local::ChineseSimplified), "1d 1h");

  // The long form has the same boundaries but prints each unit below the largest, even at zero.
  const std::pair<int64_t, const char*> longs[] = {
      {45, "45s"}, {120, "2m 0s"}, {3600, "60m 0s"}, {3601, "1h 0m 1s"}, {86400, "24h 0m 0s"}, {86401, "1d 0h 0m 1s"},
  };
  for (auto [t, out] : longs) EXPECT_EQ(NF::secToStringLong(t, Local::English), out) << t;
  EXPECT_EQ(NF::secToStringLong(86401, Local::Korean), "1일 0시간 0분 1초");

  // At most one decimal is shown, and zeros are left out on both sides of the point, so 0 and 0.04
  // leave just the unit. 12.25 is exact in a float, so 12.3 shows that a tie rounds up.
  const std::pair<float, const char*> floats[] = {{2.5f, "2.5 s"}, {3.0f, "3 s"}, {0.5f, ".5 s"}, {0.0f, " s"}, {0.04f, " s"}, {12.25f, "12.3 s"}};
  for (auto [f, out] : floats) EXPECT_EQ(NF::secToStringFloat(f, Local::English), out) << f;
  EXPECT_EQ(NF::secToStringFloat(2.5f, Local::Korean), "2.5 초");

  // Minutes do not carry into hours: 3725 = 62 * 60 + 5. C++ division truncates toward zero, so
  // -65 splits into -1 and -5 and both parts show a sign.
  const std::pair<int64_t, const char*> timers[] = {{0, "0:00"}, {65, "1:05"}, {3725, "62:05"}, {-65, "-1:-05"}};
  for (auto [t, out] : timers) EXPECT_EQ(NF::getSecStringTimerType(t), out) << t;
}

}  // namespace
