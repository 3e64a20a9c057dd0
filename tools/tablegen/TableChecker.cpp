/*
 * Stops at the first fault it finds in a balance or string source by throwing TableError.
 * CheckTable parses with duplicate detection, picks a row checker by table and hands back the JSON
 * re-serialised; CheckStrings compares placeholders across languages and hands back the source
 * text untouched. In the row checkers, Rows settles the array's shape first, then a Row per
 * element settles its set of fields, and only then are values read. Values of the previous row are
 * carried through the loop to check the order of a series.
 */
#include "TableChecker.h"

#include "balance/FormulaData.h"
#include "text/Text_defaults.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <vector>

using nlohmann::json;

namespace {

// Parses with duplicate keys reported: the last one would silently win otherwise.
json ParseStrict(std::string_view file, std::string_view text) {
  // One set of seen keys per object still open, innermost last, so {"a":{"a":1}} is accepted while
  // {"a":1,"a":2} is not.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  json::parser_callback_t cb = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) keys.emplace_back();
    else if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
    else if (event == json::parse_event_t::key && !keys.empty() && duplicate.empty()) {
      // Only the first repeated key is kept; throwing waits until parsing ends, so a syntax error
      // is reported ahead of a duplicate.
      auto k = parsed.get<std::string>();
      if (!keys.back().insert(k).second) duplicate = k;
    }
    return true;
  };
  json doc;
  try {
    doc = json::parse(text, cb);
  } catch (const json::parse_error& e) {
    // Line and column help more than a byte offset in a hand-edited file.
    size_t line = 1, column = 1;
    // e.byte counts from 1, so the loop covers the bytes before the offending one: with the error
    // at byte 5 it walks indices 0 to 3. Columns count bytes, so a multi-byte character before the
    // error moves the column by more than one.
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw TableError(fmt::format("{}: not valid JSON at line {}, column {}", file, line, column));
  }
  if (!duplicate.empty()) throw TableError(fmt::format("{}: key \"{}\" appears twice in one object", file, duplicate));
  return doc;
}

// One row of a balance table, checked strictly: the exact set of fields, whole numbers as
// JSON integers, big numbers as strings of decimal digits.
class Row {
 public:
  // Keeps only a view of the file name and a reference to the JSON, so both must outlive the Row.
  // Missing fields are looked for before unknown ones, so a misspelt name is reported as the
  // missing field.
  Row(std::string_view file, const json& row, size_t index, std::initializer_list<const char*> fields)
      : file_(file), row_(row), index_(index) {
    if (!row.is_object()) throw TableError(fmt::format("{}: row {}: expected an object", file_, index_ + 1));
    for (const char* f : fields) {
      if (!row.contains(f)) Fail(f, "missing");
    }
    for (const auto& item : row.items()) {
      bool known = false;
      for (const char* f : fields) known |= item.key() == f;
      if (!known) Fail(item.key(), "is not a field of this table");
    }
  }

  // The JSON type decides first, so 3.0 is refused although it is whole.
  int Int(const char* key, int64_t min, int64_t max = std::numeric_limits<int32_t>::max()) const {
    const auto& v = row_.at(key);
    if (!v.is_number_integer()) Fail(key, fmt::format("expected a whole number, got {}", v.dump()));
    // Non-negative numbers are held as unsigned: these are compared with max before the cast, so a
    // value above the int64 range cannot turn negative. Callers pass a max no larger than int32's,
    // which keeps the final cast to int lossless.
    bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(max) && static_cast<int64_t>(v.get<uint64_t>()) >= min
                                          : v.get<int64_t>() >= min && v.get<int64_t>() <= max;
    if (!inRange) Fail(key, fmt::format("{} is outside {} ... {}", v.dump(), min, max));
    return static_cast<int>(v.get<int64_t>());
  }

  // Decimal digits without sign or leading zeros, at least `min` (a small number).
  std::string Digits(const char* key, uint64_t min) const {
    const auto& v = row_.at(key);
    if (!v.is_string()) Fail(key, fmt::format("expected decimal digits in a JSON string (a JSON number loses digits), got {}", v.dump()));
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty()) Fail(key, "is empty");
    for (char c : s) {
      if (c < '0' || c > '9') Fail(key, fmt::format("\"{}\" is not decimal digits", s));
    }
    if (s.size() > 1 && s[0] == '0') Fail(key, fmt::format("\"{}\" has a leading zero", s));
    // Nineteen digits fit in 64 bits, so stoull cannot overflow here; 20 digits or more, with no
    // leading zero, are far above the small minimum and skip the comparison.
    if (s.size() < 20 && std::stoull(s) < min) Fail(key, fmt::format("{} is below {}", s, min));
    return s;
  }

  [[noreturn]] void Fail(std::string_view key, std::string_view what) const {
    throw TableError(fmt::format("{}: row {}: field \"{}\": {}", file_, index_ + 1, key, what));
  }

 private:
  std::string_view file_;
  const json& row_;
  size_t index_;
};

// Compares two decimal digit texts without leading zeros.
int CompareDigits(const std::string& a, const std::string& b) {
  // Without leading zeros the longer text is the larger number: "99" is below "100", though plain
  // text order says the opposite. Only equal lengths are compared digit by digit.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// An exact of 0 accepts a table of one row or more. The result is doc itself, so the reference
// must not outlive it.
const json& Rows(std::string_view file, const json& doc, size_t exact = 0) {
  if (!doc.is_array()) throw TableError(fmt::format("{}: expected an array of rows", file));
  if (doc.empty()) throw TableError(fmt::format("{}: has no rows", file));
  if (exact && doc.size() != exact) throw TableError(fmt::format("{}: has {} rows; it needs exactly {}", file, doc.size(), exact));
  return doc;
}

// Requires one row per drill level, with purchasePrice and earning not falling from one row to the
// next; equal neighbours pass.
void CheckDrills(std::string_view file, const json& doc) {
  const auto& rows = Rows(file, doc, FormulaData::MaxDrillLv);
  std::string lastPrice, lastEarning;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r(file, rows[i], i, {"lv", "purchasePrice", "earning", "gemPrice", "boxOpenMin", "boxOpenMax", "exp"});
    const int lv = static_cast<int>(i) + 1;
    if (r.Int("lv", 1) != lv) r.Fail("lv", fmt::format("must be {}: rows are looked up by position, in order, without gaps", lv));
    // Prices of at least 100 keep every fixed-point product at five digits or more.
    std::string price = r.Digits("purchasePrice", 100);
    std::string earning = r.Digits("earning", 1);
    std::string gem = r.Digits("gemPrice", 1);
    // The length test comes first, so stoll sees at most ten digits and cannot overflow.
    if (gem.size() > 10 || std::stoll(gem) > std::numeric_limits<int32_t>::max())
      r.Fail("gemPrice", "the shop reads it as a 32-bit integer; it must stay below 2147483648");
    if (!lastPrice.empty() && CompareDigits(price, lastPrice) < 0) r.Fail("purchasePrice", "is below the previous level's");
    if (!lastEarning.empty() && CompareDigits(earning, lastEarning) < 0) r.Fail("earning", "is below the previous level's");
    lastPrice = price;
    lastEarning = earning;
    // The row's own level is the upper bound for both, so at level 1 the two must be 1.
    int boxMin = r.Int("boxOpenMin", 1, lv);
    int boxMax = r.Int("boxOpenMax", 1, lv);
    if (boxMin > boxMax) r.Fail("boxOpenMin", fmt::format("{} is above boxOpenMax {}", boxMin, boxMax));
    r.Int("exp", 0);
  }
}

// Takes any number of rows from one up. Both earingUp and goldReserve may stay level between
// stages but not fall.
void CheckStages(std::string_view file, const json& doc) {
  const auto& rows = Rows(file, doc);
  std::string lastReserve;
  int lastPercent = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r(file, rows[i], i, {"stage", "earingUp", "goldReserve"});
    const int stage = static_cast<int>(i) + 1;
    if (r.Int("stage", 1) != stage) r.Fail("stage", fmt::format("must be {}: rows are looked up by position, in order, without gaps", stage));
    int p = r.Int("earingUp", 0, 100000);
    // The multiplier reaches the gold as whole hundredths, truncated: some percentages
    // lose one on the way (130 gives x2.29) and would quietly pay less than they say.
    double multiplier = p * 0.01 + 1.0;
    if (FormulaData::ScaleFactor(multiplier) != p + 100)
      r.Fail("earingUp", fmt::format("{} becomes x{:.2f} after the fixed-point cut, not x{:.2f}; pick a neighbouring value", p,
                                     FormulaData::ScaleFactor(multiplier) / 100.0, (p + 100) / 100.0));
    if (p < lastPercent) r.Fail("earingUp", "is below the previous stage's");
    lastPercent = p;
    std::string reserve = r.Digits("goldReserve", 1);
    if (!lastReserve.empty() && CompareDigits(reserve, lastReserve) < 0) r.Fail("goldReserve", "is below the previous stage's");
    lastReserve = reserve;
  }
}

void CheckLevels(std::string_view file, const json& doc) {
  const auto& rows = Rows(file, doc);
  // Starts below zero so that the first row's required 0 passes the strict rise test; after it, 0,
  // 10, 10 fails on the third row.
  int lastExp = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r(file, rows[i], i, {"lv", "rewardGold", "rewardFairystone", "needExp"});
    const int lv = static_cast<int>(i) + 1;
    if (r.Int("lv", 1) != lv) r.Fail("lv", fmt::format("must be {}: rows are looked up by position, in order, without gaps", lv));
    r.Digits("rewardGold", 0);
    r.Int("rewardFairystone", 0);
    int exp = r.Int("needExp", 0);
    if (i == 0 && exp != 0) r.Fail("needExp", "level 1 is where every player starts: it must need 0");
    // The level is the highest row reached, so the curve must rise or a level could fall.
    if (exp <= lastExp) r.Fail("needExp", fmt::format("{} does not rise above the previous level's {}", exp, lastExp));
    lastExp = exp;
  }
}

// num counts from 0 while error messages count rows from 1, so the quest in row 3 has num 2.
void CheckQuests(std::string_view file, const json& doc) {
  const auto& rows = Rows(file, doc);
  int lastLv = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r(file, rows[i], i, {"num", "needLv", "needQuantity", "rewardQuantity"});
    if (r.Int("num", 0) != static_cast<int>(i)) r.Fail("num", fmt::format("must be {}, the row's position counting from 0", i));
    int lv = r.Int("needLv", 1, FormulaData::MaxDrillLv);
    // The active list takes the first quest of each of the lowest levels, so keep them sorted.
    if (lv < lastLv) r.Fail("needLv", "is below the previous quest's: quests are listed by rising level");
    lastLv = lv;
    r.Int("needQuantity", 1);
    r.Int("rewardQuantity", 0);
  }
}

// Holds 11 rows, for upgrade levels 0 to 10. Row 0 needs an lvUpPrice of at least 1 like the
// others.
void CheckDrillPrice(std::string_view file, const json& doc) {
  const auto& rows = Rows(file, doc, 11);
  int last = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r(file, rows[i], i, {"lv", "salePercent", "lvUpPrice"});
    if (r.Int("lv", 0) != static_cast<int>(i)) r.Fail("lv", fmt::format("must be {}: row k is upgrade level k", i));
    int p = r.Int("salePercent", 0, 99);
    if (p < last) r.Fail("salePercent", "is below the previous level's");
    last = p;
    r.Digits("lvUpPrice", 1);
  }
}

void CheckRestTime(std::string_view file, const json& doc) {
  const auto& rows = Rows(file, doc, 11);
  int last = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row r(file, rows[i], i, {"lv", "increasePercent", "maxRestTime", "lvUpPrice"});
    if (r.Int("lv", 0) != static_cast<int>(i)) r.Fail("lv", fmt::format("must be {}: row k is upgrade level k", i));
    r.Int("increasePercent", 0);
    // The + 1 makes MinRestTime itself too small: the cap must be strictly above it.
    int cap = r.Int("maxRestTime", FormulaData::MinRestTime + 1);
    if (cap < last) r.Fail("maxRestTime", "is below the previous level's");
    last = cap;
    r.Digits("lvUpPrice", 1);
  }
}

// The placeholder numbers of a text ("{0}", "{1}"); "{{" and "}}" are literal braces.
// Throws for anything else in braces, which the formatter would reject at run time.
std::set<int> Placeholders(std::string_view text, const std::function<void(std::string_view)>& fail) {
  // A set, so "{1} of {0}" and "{0}, {1}, {0}" both give 0 and 1, and languages may reorder or
  // repeat placeholders. The fail callback must throw, since the scan goes on after calling it as
  // if the text were well formed.
  std::set<int> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        // Skips the second brace of the pair, so "{{0}}" yields no placeholder.
        ++i;
        continue;
      }
      size_t close = text.find('}', i);
      if (close == std::string_view::npos) fail("has a '{' that is never closed");
      std::string_view inside = text.substr(i + 1, close - i - 1);
      // One or two digits are accepted, which also keeps stoi in range; "{}" and "{0:d}" are
      // refused.
      if (inside.empty() || inside.size() > 2 || inside.find_first_not_of("0123456789") != std::string_view::npos)
        fail(fmt::format("has \"{{{}}}\"; placeholders are {{0}}, {{1}}, ...", inside));
      found.insert(std::stoi(std::string(inside)));
      i = close;
    } else if (text[i] == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      fail("has a '}' without its '{'");
    }
  }
  return found;
}

// Keys whose texts the code fills in, and the placeholders it passes.
const std::map<std::string, std::set<int>>& CodePlaceholders() {
  // Built once and kept for the program's life, so CheckStrings can pass on pointers to its sets.
  static const std::map<std::string, std::set<int>> m = {
      {"severErrorMessage", {0}}, {"achievementCellTitle", {0, 1}}, {"reduceDrillPrice", {0}}, {"restTimeEarningUp", {0}}};
  return m;
}

// A null expected leaves the set of placeholders open, as long as the columns agree; a pointer to
// an empty set forbids placeholders. Each of the required columns must hold something other than
// whitespace.
void CheckEntry(std::string_view file, const std::string& key, const json& entry, const std::set<int>* expected) {
  auto fail = [&](std::string_view column, std::string_view what) {
    throw TableError(fmt::format("{}: key \"{}\": column \"{}\": {}", file, key, column, what));
  };
  if (!entry.is_object()) throw TableError(fmt::format("{}: key \"{}\": expected an object of texts by language", file, key));
  std::set<int> first;
  std::string_view firstColumn;
  for (std::string_view column : TableChecker::kColumns) {
    auto it = entry.find(column);
    if (it == entry.end()) fail(column, "missing");
    if (!it->is_string()) fail(column, "expected a text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) fail(column, "is empty");
    auto ph = Placeholders(text, [&](std::string_view what) { fail(column, what); });
    if (expected && ph != *expected) {
      std::string want;
      for (int n : *expected) want += fmt::format("{{{}}}", n);
      fail(column, want.empty() ? "must not have placeholders" : fmt::format("must have the placeholders {}", want));
    }
    // The first column, "en", sets the reference. With no expected set, "{0}" in en and "{1}" in
    // kr fails on kr and names en.
    if (firstColumn.empty()) {
      first = ph;
      firstColumn = column;
    } else if (ph != first) {
      fail(column, fmt::format("has other placeholders than column \"{}\"", firstColumn));
    }
  }
}

}  // namespace

std::string TableChecker::CheckTable(FileName table, std::string_view file, std::string_view text) {
  json doc = ParseStrict(file, text);
  switch (table) {
    case FileName::soundResource: break;  // any JSON: nothing reads it
    case FileName::drillData: CheckDrills(file, doc); break;
    case FileName::stageData: CheckStages(file, doc); break;
    case FileName::lvData: CheckLevels(file, doc); break;
    case FileName::quest: CheckQuests(file, doc); break;
    case FileName::reduceDrillPrice: CheckDrillPrice(file, doc); break;
    case FileName::increaseRestTimeEarn: CheckRestTime(file, doc); break;
  }
  // dump without arguments writes no whitespace, and json keeps object keys sorted, so
  // reformatting a source or reordering its fields leaves the result unchanged.
  return doc.dump();
}

std::string TableChecker::CheckStrings(StringFileName table, std::string_view file, std::string_view text) {
  json doc = ParseStrict(file, text);
  if (!doc.is_object()) throw TableError(fmt::format("{}: expected an object of keys", file));
  static const std::set<int> none;
  if (table == StringFileName::defaults) {
    for (auto name : EnumNames<Text_defaults>::names) {
      if (!doc.contains(name)) throw TableError(fmt::format("{}: key \"{}\": missing", file, name));
    }
    // Keys beyond the enumeration are allowed: scene labels may use their own.
    for (const auto& item : doc.items()) {
      // A key the code does not fill in gets a null expectation: its columns need only agree with
      // each other.
      auto it = CodePlaceholders().find(item.key());
      CheckEntry(file, item.key(), item.value(), it == CodePlaceholders().end() ? nullptr : &it->second);
    }
  } else {
    for (int lv = 1; lv <= FormulaData::MaxDrillLv; ++lv) {
      if (!doc.contains(std::to_string(lv))) throw TableError(fmt::format("{}: key \"{}\": missing (a name for every drill level)", file, lv));
    }
    // With the loop above, this leaves exactly the keys 1 to MaxDrillLv.
    for (const auto& item : doc.items()) {
      const auto& k = item.key();
      // The tests run left to right, so stoi is reached only with one or two digits. "07" is
      // refused for its leading zero, and so is "0".
      bool level = !k.empty() && k.size() <= 2 && k.find_first_not_of("0123456789") == std::string::npos && k[0] != '0' &&
                   std::stoi(k) <= FormulaData::MaxDrillLv;
      if (!level) throw TableError(fmt::format("{}: key \"{}\": drill names are keyed by level, \"1\" to \"60\"", file, k));
      CheckEntry(file, k, item.value(), &none);
    }
  }
  // Stored as the table was written: the game reads it as plain text.
  return std::string(text);
}
