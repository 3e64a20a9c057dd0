/*
 * Turns amounts and durations into the texts shown to the player. Amounts are either grouped by
 * thousands, split into units of ten thousand for Korean, Japanese and Chinese, shortened with a
 * suffix, or written in scientific form; the value's size picks the format. The fractional forms
 * share one decimal rounding routine, while the string overload of ToMString cuts digits without
 * rounding, so it can take amounts beyond 64 bits. The chosen notation is cached against the
 * version of the preference store.
 */
#include "text/NumberFormat.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "values/VxStringBuilder.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

enum class Column { English, Korean, Japanese };

bool IsKorean(Local lan) { return lan == Local::Korean; }
// Korean is left out because callers test for it separately and give it formats of its own.
bool IsCjk(Local lan) {
  return lan == Local::Japanese || lan == Local::ChineseSimplified || lan == Local::ChineseTraditional;
}
// Durations have a Korean and a Japanese column; every other language (Chinese too) is English.
Column DurationColumn(Local lan) {
  if (lan == Local::Korean) return Column::Korean;
  if (lan == Local::Japanese) return Column::Japanese;
  return Column::English;
}
// The texts are passed in the order English, Korean, Japanese; a swapped pair would compile and
// show the wrong language.
std::string_view Pick(Column c, std::string_view en, std::string_view kr, std::string_view jp) {
  return c == Column::Korean ? kr : c == Column::Japanese ? jp : en;
}

// "{0}K" -> "K".
constexpr std::string_view SuffixOf(std::string_view format) { return format.substr(3); }

// Negated as unsigned, because the lowest int64_t has no positive counterpart and -v would
// overflow.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// "#,##0".
std::string Grouped(int64_t v) {
  std::string digits = std::to_string(Magnitude(v));
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (v < 0) out += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 gets one with 6 and one
    // with 3 to go, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A unit-group format such as "{0:####억 ####만 ####}": the leading group without leading
// zeros, every later group as exactly four digits, each followed by its unit text.
std::string UnitGroups(std::string_view format, uint64_t v) {
  // The format must start with "{0:" and end with "}": three characters are cut in front and one
  // at the end.
  std::string_view body = format.substr(3, format.size() - 4);  // inside "{0:" ... "}"
  std::array<std::string_view, 8> units{};
  size_t groups = 0;
  for (size_t i = 0; i < body.size() && groups < units.size();) {
    if (body.substr(i, 4) != "####") {
      ++i;
      continue;
    }
    i += 4;
    size_t next = body.find('#', i);
    if (next == std::string_view::npos) next = body.size();
    // A group's unit is all the text up to the next '#', spaces included, so multi-byte characters
    // are copied whole.
    units[groups++] = body.substr(i, next - i);
    i = next;
  }
  if (groups == 0) return std::to_string(v);
  // The scale is 10000 to the power of the later groups. With three groups, 123456789 is divided
  // by 10^8 for the leading 1, then yields 2345 and 6789. The leading group is not limited to four
  // digits.
  uint64_t scale = 1;
  for (size_t g = 1; g < groups; ++g) scale *= 10000;
  std::string out = fmt::format("{}", v / scale);
  out += units[0];
  for (size_t g = 1; g < groups; ++g) {
    scale /= 10000;
    // Zero groups are kept: 100000005 in three groups gives 1, 0000 and 0005.
    fmt::format_to(std::back_inserter(out), "{:04}", (v / scale) % 10000);
    out += units[g];
  }
  return out;
}

// The digits of round(mag x 10^decimals), half away from zero, after mag is first reduced
// to `significant` significant digits (15 for double, 7 for float).
std::string ScaledRound(double mag, int significant, int decimals) {
  // Working on printed digits avoids a binary multiplication. For 1234.567 with 15 digits and 2
  // decimals, the exponent is 3 and shift is 3 - 14 + 2 = -9, so 6 digits are kept; 123456 is
  // followed by a 7 and becomes 123457.
  std::string e = fmt::format("{:.{}e}", mag, significant - 1);  // d.ddd...e+XX
  size_t ePos = e.find('e');
  int exponent = std::atoi(e.c_str() + ePos + 1);
  std::string d;
  d.reserve(static_cast<size_t>(significant));
  d += e[0];
  // Skips the decimal point at index 1, so significant must be at least 2.
  d.append(e, 2, ePos - 2);
  // mag x 10^decimals = d x 10^shift
  int shift = exponent - (significant - 1) + decimals;
  if (shift >= 0) return d.append(static_cast<size_t>(shift), '0');
  int keep = significant + shift;
  std::string head = keep > 0 ? d.substr(0, static_cast<size_t>(keep)) : std::string();
  // With keep at 0 the first digit still decides the rounding: 0.005 to two decimals gives 1. With
  // keep below 0 the value is too small to round up.
  char next = (keep >= 0 && keep < significant) ? d[static_cast<size_t>(keep)] : '0';
  if (head.empty()) head = "0";
  if (next >= '5') {
    int i = static_cast<int>(head.size()) - 1;
    while (i >= 0 && head[static_cast<size_t>(i)] == '9') head[static_cast<size_t>(i--)] = '0';
    // Every digit was a 9 and the carry needs a new place: 999 becomes 1000.
    if (i < 0) head.insert(head.begin(), '1');
    else ++head[static_cast<size_t>(i)];
  }
  return head;
}

// A text of zeros becomes empty, which OneDecimal takes as its sign for a value that rounds to 0.
std::string StripLeadingZeros(std::string s) {
  size_t nz = s.find_first_not_of('0');
  return nz == std::string::npos ? std::string() : s.substr(nz);
}

// "N2": group separators and exactly two decimals.
std::string N2(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  std::string n = StripLeadingZeros(ScaledRound(std::fabs(v), 15, 2));
  while (n.size() < 3) n.insert(n.begin(), '0');
  // At least three digits are present by now, so the whole part is never empty: 0.5 arrives as
  // "50", is padded to "050" and reads 0.50.
  std::string intDigits = n.substr(0, n.size() - 2);
  std::string out;
  // No minus for a value that rounds to zero: -0.001 reads 0.00.
  if (v < 0 && n.find_first_not_of('0') != std::string::npos) out += '-';
  for (size_t i = 0; i < intDigits.size(); ++i) {
    if (i > 0 && (intDigits.size() - i) % 3 == 0) out += ',';
    out += intDigits[i];
  }
  out += '.';
  out.append(n, n.size() - 2, 2);
  return out;
}

// "#.#": at most one decimal, no leading zero, nothing at all for a value that rounds to 0.
std::string OneDecimal(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
  // Seven digits hide the noise of widening a float to double, so 0.1f counts as exactly 0.1.
  std::string n = StripLeadingZeros(ScaledRound(std::fabs(static_cast<double>(f)), 7, 1));
  if (n.empty()) return {};
  std::string out = f < 0 ? "-" : "";
  out.append(n, 0, n.size() - 1);
  // The last digit is the tenth: "30" reads 3, "23" reads 2.3 and a lone "5" reads .5.
  if (n.back() != '0') {
    out += '.';
    out += n.back();
  }
  return out;
}

constexpr int64_t k1e4 = 10'000;
constexpr int64_t k1e8 = 100'000'000;
constexpr int64_t k1e12 = 1'000'000'000'000;
constexpr int64_t k1e16 = 10'000'000'000'000'000;

}  // namespace

std::string NumberFormat::ToNumString(int64_t val, Type type, Local lan) {
  switch (type) {
    case Type::Dot: return Grouped(val);
    case Type::Long: return longString(val, lan);
    case Type::Short: return shortString(val, lan);
  }
  return {};
}

std::string NumberFormat::longString(int64_t val, Local lan) {
  const bool kr = IsKorean(lan);
  // Negative values also leave here, so the cast to unsigned below sees only positive ones.
  if ((!kr && !IsCjk(lan)) || val <= 9999) return Grouped(val);
  const auto v = static_cast<uint64_t>(val);
  if (val < k1e8) return UnitGroups(kr ? longString5 : longString9, v);
  if (val < k1e12) return UnitGroups(kr ? longString4 : longString8, v);
  if (val < k1e16) return UnitGroups(kr ? longString3 : longString7, v);
  return UnitGroups(kr ? longString2 : longString6, v);
}

std::string NumberFormat::shortString(int64_t val, Local lan) {
  const bool kr = IsKorean(lan);
  if (!kr && !IsCjk(lan)) return SuffixForm(val);
  // Below ten thousand, Korean has no separator (1234) and the others do (1,234); negative values
  // end here too.
  if (val < k1e4) return kr ? std::to_string(val) : Grouped(val);
  const auto v = static_cast<uint64_t>(val);
  if (val < k1e8) return UnitGroups(kr ? shortString4 : shortString8, v);
  // The lower digits are cut off before formatting, not rounded: 123456789 reaches the format as
  // 12345.
  if (val < k1e12) return UnitGroups(kr ? shortString3 : shortString7, v / k1e4);
  if (val < k1e16) return UnitGroups(kr ? shortString2 : shortString6, v / k1e8);
  return UnitGroups(kr ? shortString1 : shortString5, v / k1e12);
}

std::string NumberFormat::ToDamStr(int64_t val, Local lan) {
  // Japanese and Chinese take the suffix form here, unlike in shortString.
  if (!IsKorean(lan)) return SuffixForm(val);
  if (val <= 9999) return std::to_string(val);
  const auto v = static_cast<uint64_t>(val);
  if (val < k1e8) return UnitGroups(toDamStr4, v);
  if (val < k1e12) return UnitGroups(toDamStr3, v / k1e4);
  if (val < k1e16) return UnitGroups(toDamStr2, v / k1e8);
  return UnitGroups(toDamStr1, v / k1e12);
}

std::string NumberFormat::SuffixForm(int64_t val) {
  // Every negative value is below 1000 as well and is printed in full, without a suffix.
  if (val < 1000) return std::to_string(val);
  // Multiplied, not divided, by the power of ten: the rounding of the last digit follows it.
  double d = static_cast<double>(val);
  // The suffix is picked before rounding, so 999999 reads 1,000.00 with the thousands suffix and
  // does not move up to the next one.
  if (val < 1'000'000) return N2(d * 0.001).append(SuffixOf(toDamStr10));
  if (val < 1'000'000'000) return N2(d * 1e-6).append(SuffixOf(toDamStr9));
  if (val < k1e12) return N2(d * 1e-9).append(SuffixOf(toDamStr8));
  if (val < 1'000'000'000'000'000) return N2(d * 1e-12).append(SuffixOf(toDamStr7));
  return N2(d * 1e-15).append(SuffixOf(toDamStr6));
}

NumberFormat::Notation NumberFormat::CurrentNotation() {
  // Every amount on screen asks: the preference is read again only once the store has changed
  // (SetNotation, another preference, or a store of another document folder).
  static uint64_t readAt = 0;
  static Notation notation = Notation::Letters;
  const engine::Prefs& prefs = engine::Platform::Get().prefs();
  if (prefs.version() != readAt) {
    // Any stored text other than the scientific name counts as letters.
    notation = prefs.GetString(notationKey) == kScientificName ? Notation::Scientific : Notation::Letters;
    readAt = prefs.version();
  }
  return notation;
}

void NumberFormat::SetNotation(Notation notation) {
  auto& prefs = engine::Platform::Get().prefs();
  // Stored before the event is raised, so that handlers rebuilding their texts already read the
  // new notation.
  prefs.SetString(notationKey, notation == Notation::Scientific ? kScientificName : kLettersName);
  try {
    prefs.Save();
  } catch (const std::exception& e) {
    // The choice holds for this run; the player is not stopped by a disk that refuses it.
    engine::log::Error("cannot write the preferences: {0}", e.what());
  }
  // Every amount on screen is a text built with the notation: they are all shown again.
  Localize::LocalChangeEvent.Raise();
}

std::string NumberFormat::Scientific(std::string_view digits) {
  // Truncated like the letter form: the shown digits never claim more than the amount holds.
  if (digits.size() < 4) return std::string(digits);
  std::string out;
  out += digits[0];
  out += '.';
  // Expects bare digits without sign or leading zeros, as the exponent is the length less one:
  // 1999999 reads 1.99e6.
  out.append(digits.substr(1, 2));
  out += 'e';
  out += std::to_string(digits.size() - 1);
  return out;
}

std::string NumberFormat::ToMString(int64_t val, Notation notation) {
  // Negative values stay out of Scientific, which would take the minus for a digit.
  if (notation == Notation::Scientific && val >= 1000) return Scientific(std::to_string(val));
  return SuffixForm(val);
}

std::string NumberFormat::ToMString(std::string_view val, Notation notation) {
  if (notation == Notation::Scientific) return Scientific(val);
  static constexpr std::array<std::string_view, 17> kSuffixes = {
      SuffixOf(toDamStr10), SuffixOf(toDamStr9),   SuffixOf(toDamStr8),   SuffixOf(toDamStr7),
      SuffixOf(toDamStrs1), SuffixOf(toDamStrs2),  SuffixOf(toDamStrs3),  SuffixOf(toDamStrs4),
      SuffixOf(toDamStrs5), SuffixOf(toDamStrs6),  SuffixOf(toDamStrs7),  SuffixOf(toDamStrs8),
      SuffixOf(toDamStrs9), SuffixOf(toDamStrs10), SuffixOf(toDamStrs11), SuffixOf(toDamStrs12),
      SuffixOf(toDamStrs13),
  };
  const size_t length = val.size();
  if (length < 4) return std::string(val);
  // Every three characters more move one suffix up; from 52 characters on "am" takes the rest.
  const size_t step = std::min<size_t>((length - 4) / 3, kSuffixes.size() - 1);
  // The head holds 4 to 6 digits, more only at the last suffix, and its final three go behind the
  // point: 1234567 has step 1 and head length 4, giving 1.234 and the second suffix.
  const size_t headLength = length - 3 * step;
  const size_t point = headLength >= 3 ? headLength - 3 : 0;
  const std::string_view suffix = kSuffixes[step];
  std::string out;
  out.reserve(headLength + 1 + suffix.size());
  out.append(val.substr(0, point));
  out += '.';
  out.append(val.substr(point, headLength - point));
  out.append(suffix);
  return out;
}

std::string NumberFormat::secToStringShort(int64_t timeLong, Local lan) {
  const auto t = static_cast<int32_t>(timeLong);
  const Column c = DurationColumn(lan);
  // The bounds are strict, so an exact day reads as 24 hours, an exact hour as 60 minutes and 60
  // as seconds. Negative values fall through to seconds.
  if (t > 86400) {
    // Hours appear only from a full hour on: 90000 gives 1 and 1, while 86460 shows the day alone.
    if (t % 86400 >= 3600) return fmt::format(fmt::runtime(Pick(c, secStr4, secStr5, secStr6)), t / 86400, t % 86400 / 3600);
    return fmt::format(fmt::runtime(Pick(c, secStr1, secStr2, secStr3)), t / 86400);
  }
  if (t > 3600) {
    // Any remainder brings in the minutes, even when they are 0: 7230 gives 2 and 0.
    if (t % 3600 != 0) return fmt::format(fmt::runtime(Pick(c, secStr10, secStr11, secStr12)), t / 3600, t % 3600 / 60);
    return fmt::format(fmt::runtime(Pick(c, secStr7, secStr8, secStr9)), t / 3600);
  }
  if (t > 60) {
    if (t % 60 != 0) return fmt::format(fmt::runtime(Pick(c, secStr16, secStr17, secStr18)), t / 60, t % 60);
    return fmt::format(fmt::runtime(Pick(c, secStr13, secStr14, secStr15)), t / 60);
  }
  return fmt::format(fmt::runtime(Pick(c, secStr19, secStr20, secStr21)), t);
}

std::string NumberFormat::secToStringLong(int64_t timeLong, Local lan) {
  const auto t = static_cast<int32_t>(timeLong);
  const Column c = DurationColumn(lan);
  if (t > 86400)
    return fmt::format(fmt::runtime(Pick(c, secLong1, secLong2, secLong3)), t / 86400, t % 86400 / 3600, t % 3600 / 60, t % 60);
  // Units that are zero are passed on too: 7200 gives 2, 0 and 0.
  if (t > 3600) return fmt::format(fmt::runtime(Pick(c, secLong4, secLong5, secLong6)), t / 3600, t % 3600 / 60, t % 60);
  if (t > 60) return fmt::format(fmt::runtime(Pick(c, secLong7, secLong8, secLong9)), t / 60, t % 60);
  return fmt::format(fmt::runtime(Pick(c, secLong10, secLong11, secLong12)), t);
}

std::string NumberFormat::secToStringFloat(float sec, Local lan) {
  const Column c = DurationColumn(lan);
  // Empty for a value that rounds to 0, such as 0.04, which leaves the unit text alone.
  std::string number = OneDecimal(sec);
  return VxStringBuilder::Apend({number, Pick(c, secfloat2, secfloat3, secfloat4)});
}

std::string NumberFormat::getSecStringTimerType(int64_t sec) {
  const auto t = static_cast<int32_t>(sec);
  // Minutes are not carried into hours: 3725 reads 62:05.
  const int32_t minutes = t / 60;
  const int32_t seconds = t % 60;
  // "{1:00}": two digits at least, the sign in front of them.
  return seconds < 0 ? fmt::format("{}:-{:02}", minutes, -seconds) : fmt::format("{}:{:02}", minutes, seconds);
}
