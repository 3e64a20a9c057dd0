#pragma once
// The short texts for amounts and durations the interface shows. The language in effect
// picks the branch (Korean and Japanese/Chinese group by 10^4 with their unit signs, every
// other language uses English suffixes); each operation also takes the language explicitly.
// The group separator and the decimal point are fixed to ',' and '.'.
//
// Amounts (ToMString) follow the player's number notation, a preference ("numberNotation"):
// the game's own unit letters (1.234K, 12.345ab; the default), or scientific (1.23e45).
#include "text/Local.h"
#include "text/Localize.h"

#include <cstdint>
#include <string>
#include <string_view>

class NumberFormat {
 public:
  enum class Type { Dot = 0, Long = 1, Short = 2 };

  static constexpr std::string_view toNumStringFormat1 = "#,##0";

  static constexpr std::string_view longString1 = "#,##0";
  static constexpr std::string_view longString2 = "{0:####경 ####조 ####억 ####만 ####}";
  static constexpr std::string_view longString3 = "{0:####조 ####억 ####만 ####}";
  static constexpr std::string_view longString4 = "{0:####억 ####만 ####}";
  static constexpr std::string_view longString5 = "{0:####만 ####}";
  static constexpr std::string_view longString6 = "{0:####頃 ####兆 ####億 ####万 ####}";
  static constexpr std::string_view longString7 = "{0:####兆 ####億 ####万 ####}";
  static constexpr std::string_view longString8 = "{0:####億 ####万 ####}";
  static constexpr std::string_view longString9 = "{0:####万 ####}";

  static constexpr std::string_view toDamStr1 = "{0:####d ####c}";
  static constexpr std::string_view toDamStr2 = "{0:####c ####b}";
  static constexpr std::string_view toDamStr3 = "{0:####b ####a}";
  static constexpr std::string_view toDamStr4 = "{0:####a ####}";
  static constexpr std::string_view toDamStr5 = "#,##0";
  static constexpr std::string_view toDamStr6 = "{0}q";
  static constexpr std::string_view toDamStr7 = "{0}t";
  static constexpr std::string_view toDamStr8 = "{0}B";
  static constexpr std::string_view toDamStr9 = "{0}M";
  static constexpr std::string_view toDamStr10 = "{0}K";
  static constexpr std::string_view toDamStr11 = "N2";

  static constexpr std::string_view shortString1 = "{0:####경 ####조}";
  static constexpr std::string_view shortString2 = "{0:####조 ####억}";
  static constexpr std::string_view shortString3 = "{0:####억 ####만}";
  static constexpr std::string_view shortString4 = "{0:####만 ####}";
  static constexpr std::string_view shortString5 = "{0:####頃 ####兆}";
  static constexpr std::string_view shortString6 = "{0:####兆 ####億}";
  static constexpr std::string_view shortString7 = "{0:####億 ####万}";
  static constexpr std::string_view shortString8 = "{0:####万 ####}";

  static constexpr std::string_view toDamStrs1 = "{0}aa";
  static constexpr std::string_view toDamStrs2 = "{0}ab";
  static constexpr std::string_view toDamStrs3 = "{0}ac";
  static constexpr std::string_view toDamStrs4 = "{0}ad";
  static constexpr std::string_view toDamStrs5 = "{0}ae";
  static constexpr std::string_view toDamStrs6 = "{0}af";
  static constexpr std::string_view toDamStrs7 = "{0}ag";
  static constexpr std::string_view toDamStrs8 = "{0}ah";
  static constexpr std::string_view toDamStrs9 = "{0}ai";
  static constexpr std::string_view toDamStrs10 = "{0}aj";
  static constexpr std::string_view toDamStrs11 = "{0}ak";
  static constexpr std::string_view toDamStrs12 = "{0}al";
  static constexpr std::string_view toDamStrs13 = "{0}am";

  static constexpr std::string_view secStr1 = "{0}d";
  static constexpr std::string_view secStr2 = "{0}일";
  static constexpr std::string_view secStr3 = "{0}日";
  static constexpr std::string_view secStr4 = "{0}d {1}h";
  static constexpr std::string_view secStr5 = "{0}일 {1}시간";
  static constexpr std::string_view secStr6 = "{0}日 {1}時";
  static constexpr std::string_view secStr7 = "{0}h";
  static constexpr std::string_view secStr8 = "{0}시간";
  static constexpr std::string_view secStr9 = "{0}時";
  static constexpr std::string_view secStr10 = "{0}h {1}m";
  static constexpr std::string_view secStr11 = "{0}시간 {1}분";
  static constexpr std::string_view secStr12 = "{0}時 {1}分";
  static constexpr std::string_view secStr13 = "{0}m";
  static constexpr std::string_view secStr14 = "{0}분";
  static constexpr std::string_view secStr15 = "{0}分";
  static constexpr std::string_view secStr16 = "{0}m {1}s";
  static constexpr std::string_view secStr17 = "{0}분 {1}초";
  static constexpr std::string_view secStr18 = "{0}分 {1}秒";
  static constexpr std::string_view secStr19 = "{0}s";
  static constexpr std::string_view secStr20 = "{0}초";
  static constexpr std::string_view secStr21 = "{0}秒";

  static constexpr std::string_view secfloat1 = "#.#";
  static constexpr std::string_view secfloat2 = " s";
  static constexpr std::string_view secfloat3 = " 초";
  static constexpr std::string_view secfloat4 = " 秒";

  static constexpr std::string_view secLong1 = "{0}d {1}h {2}m {3}s";
  static constexpr std::string_view secLong2 = "{0}일 {1}시간 {2}분 {3}초";
  static constexpr std::string_view secLong3 = "{0}日 {1}時 {2}分 {3}秒";
  static constexpr std::string_view secLong4 = "{0}h {1}m {2}s";
  static constexpr std::string_view secLong5 = "{0}시간 {1}분 {2}초";
  static constexpr std::string_view secLong6 = "{0}時 {1}分 {2}秒";
  static constexpr std::string_view secLong7 = "{0}m {1}s";
  static constexpr std::string_view secLong8 = "{0}분 {1}초";
  static constexpr std::string_view secLong9 = "{0}分 {1}秒";
  static constexpr std::string_view secLong10 = "{0}s";
  static constexpr std::string_view secLong11 = "{0}초";
  static constexpr std::string_view secLong12 = "{0}秒";

  static constexpr std::string_view getSecStr1 = "{0:#0}:{1:00}";

  // Dot: "#,##0"; Long: the full grouped form; Short: the two leading groups. Any other
  // type gives the empty text.
  static std::string ToNumString(int64_t val, Type type, Local lan = Localize::currentLocal());
  static std::string ToDamStr(int64_t val, Local lan = Localize::currentLocal());
  enum class Notation { Letters = 0, Scientific = 1 };
  static constexpr std::string_view notationKey = "numberNotation";
  static constexpr std::string_view kLettersName = "letters";
  static constexpr std::string_view kScientificName = "scientific";
  // The stored notation; anything but "scientific" (absent too) is the letters.
  static Notation CurrentNotation();
  // Stores it, writes the preference store at once and raises Localize::LocalChangeEvent,
  // so that every amount on screen is shown again.
  static void SetNotation(Notation notation);

  // 1.23K, 4.56M, ... with two decimals, the same in every language; scientific: 1.23e3
  // (values below 1000 print whole in both).
  static std::string ToMString(int64_t val, Notation notation = CurrentNotation());
  // The decimal text of an amount of any size, cut to three decimals and a suffix
  // (1.234M, 12.345ab), by text alone: it never parses the number and never rounds.
  // Scientific: three digits and the power of ten (12345 is 1.23e4), truncated too.
  static std::string ToMString(std::string_view val, Notation notation = CurrentNotation());
  // The decimal digits of a non-negative amount as 1.23e45 (below 1000: the digits).
  static std::string Scientific(std::string_view digits);

  // Durations in seconds; the argument counts as a signed 32-bit number.
  static std::string secToStringShort(int64_t timeLong, Local lan = Localize::currentLocal());
  static std::string secToStringLong(int64_t timeLong, Local lan = Localize::currentLocal());
  static std::string secToStringFloat(float sec, Local lan = Localize::currentLocal());
  // "m:ss" with the minutes not capped (3725 s is 62:05).
  static std::string getSecStringTimerType(int64_t sec);

 private:
  static std::string longString(int64_t val, Local lan);
  static std::string shortString(int64_t val, Local lan);
  static std::string SuffixForm(int64_t val);
};
