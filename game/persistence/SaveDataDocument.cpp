// The category document in memory (SaveDataDocument.h): finding or making a category and its
// items, how a stored value reads as a number, a truth value, a text or a vector, and the
// document's text, read and written.
#include "persistence/SaveDataDocument.h"

#include "engine/core/Log.h"
#include "persistence/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

using Json = SaveDataDocument::Json;

// Only BoolAt uses this, for the words "true" and "false". It folds single bytes, which is enough
// for ASCII words but not for general UTF-8 text.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// Drops the fraction, then stops at the ends of T: for int32_t, -3.7 gives -3 and 1e12 gives
// 2147483647. NaN has no integer counterpart and reads 0.
template <class T>
T Truncated(double d) {
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

// Compares in 64 bits before narrowing, so 3000000000 read as int32_t gives 2147483647 instead of
// wrapping to a negative number. For int64_t the value passes unchanged.
template <class T>
T Clamped(int64_t i) {
  return static_cast<T>(std::clamp<int64_t>(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Stored numbers are texts; whole numbers are read exactly (a 64-bit value keeps every digit),
// others are truncated towards zero, and values beyond the type's range stop at its ends.
template <class T>
T IntegerOf(const Json* v) {
  if (!v) return 0;
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    // The maximum is widened to uint64_t for the comparison, so no sign change can distort it. No
    // lower check is needed, as the value cannot be negative.
    return u > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max() : static_cast<T>(u);
  }
  if (v->is_number_integer()) return Clamped<T>(v->get<int64_t>());
  if (v->is_number_float()) return Truncated<T>(v->get<double>());
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (!v->is_string()) return 0;
  const auto& text = v->get_ref<const std::string&>();
  if (auto i = NumberText::ParseInteger<int64_t>(text)) return Clamped<T>(*i);
  if (auto d = NumberText::ParseDouble(text)) return Truncated<T>(*d);
  return 0;
}

// Whole numbers beyond 2^53 may lose their last digits here; IntegerOf is the exact path for them.
// Null, arrays, objects and text that does not parse read 0.
double DoubleOf(const Json* v) {
  if (!v) return 0;
  if (v->is_number()) return v->get<double>();
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_string()) return NumberText::ParseDouble(v->get_ref<const std::string&>()).value_or(0.0);
  return 0;
}

float FloatOf(const Json* v) {
  if (v && v->is_string()) {
    // Straight to a float: through a double the last digit could round twice.
    if (auto f = NumberText::ParseFloat(v->get_ref<const std::string&>())) return *f;
  }
  // Reached by everything that is not a text, and by texts ParseFloat did not accept, which get a
  // second try as a double.
  double d = DoubleOf(v);
  // Beyond the float range a number reads as an infinity, as a conversion would round it.
  constexpr float inf = std::numeric_limits<float>::infinity();
  if (std::fabs(d) >= 0x1.ffffffp+127) return d > 0 ? inf : -inf;
  return static_cast<float>(d);
}

}  // namespace

std::string SaveDataDocument::FloatText(float value) { return NumberText::Of(value); }
std::string SaveDataDocument::DoubleText(double value) { return NumberText::Of(value); }

Json* SaveDataDocument::CategoryFor(std::string_view category) {
  if (!StorableCategory(category)) {
    engine::log::Error("the category name \"{0}\" holds \"$\" or a line feed, which the document cannot carry; ignored", category);
    return nullptr;
  }
  auto it = data.find(std::string(category));
  if (it == data.end()) it = data.emplace(std::string(category), Json::object()).first;
  // A null value, which a parsed line such as "name$null" can leave behind, is turned into an
  // object so that callers can index it.
  if (it->second.is_null()) it->second = Json::object();
  return &it->second;
}

// Because the category is created on the way, reading from an unknown category "A" makes the next
// DocumentText contain the line "A${}". The returned pointer aims into the document, so the
// callers here use it at once and return a copy.
const Json* SaveDataDocument::ItemAt(std::string_view category, std::string_view key) {
  Json* cat = CategoryFor(category);
  if (!cat || !cat->is_object()) return nullptr;
  auto it = cat->find(key);
  return it == cat->end() ? nullptr : &*it;
}

// Replaces an existing item in place or appends a new one, whatever type was stored before. A
// category that is not an object is never overwritten.
void SaveDataDocument::Put(std::string_view category, std::string_view key, Json value) {
  Json* cat = CategoryFor(category);
  if (!cat) return;
  if (!cat->is_object()) {
    engine::log::Error("the category {0} holds {1}, not an object; {2} is not stored", category, cat->type_name(), key);
    return;
  }
  (*cat)[std::string(key)] = std::move(value);
}

Json* SaveDataDocument::ArrayAt(std::string_view category, std::string_view key) {
  Json* cat = CategoryFor(category);
  if (!cat) return nullptr;
  if (!cat->is_object()) {
    engine::log::Error("the category {0} holds {1}, not an object; no array {2} in it", category, cat->type_name(), key);
    return nullptr;
  }
  Json& slot = (*cat)[std::string(key)];
  if (!slot.is_array()) {
    if (!slot.is_null()) engine::log::Warning("{0} {1} held {2}, not an array; it becomes an empty array", category, key, slot.type_name());
    slot = Json::array();
  }
  // An object keeps its items in a vector, so adding another item to the same category can move
  // this slot and leave the pointer dangling.
  return &slot;
}

std::string SaveDataDocument::TextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  // The replace handler puts a replacement character where bytes are not valid UTF-8; the default
  // handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int32_t SaveDataDocument::IntAt(std::string_view category, std::string_view key) { return IntegerOf<int32_t>(ItemAt(category, key)); }
int64_t SaveDataDocument::LongAt(std::string_view category, std::string_view key) { return IntegerOf<int64_t>(ItemAt(category, key)); }
float SaveDataDocument::FloatAt(std::string_view category, std::string_view key) { return FloatOf(ItemAt(category, key)); }
double SaveDataDocument::DoubleAt(std::string_view category, std::string_view key) { return DoubleOf(ItemAt(category, key)); }

bool SaveDataDocument::BoolAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (!v->is_string()) return false;
  const auto& text = v->get_ref<const std::string&>();
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return NumberText::ParseDouble(text).value_or(0.0) != 0;
}

std::string SaveDataDocument::StringAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v ? TextOf(*v) : std::string();
}

Json SaveDataDocument::ArrayCopyAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v && v->is_array() ? *v : Json::array();
}

// A missing item and a stored null give the same result, so callers cannot tell them apart here.
Json SaveDataDocument::JsonAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v ? *v : Json();
}

SaveDataDocument::Vector3 SaveDataDocument::Vector3At(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  // An item that is not an object, such as an array of three numbers, reads as the zero vector.
  if (!v || !v->is_object()) return {};
  auto member = [v](const char* name) {
    auto it = v->find(name);
    return FloatOf(it == v->end() ? nullptr : &*it);
  };
  return {member("x"), member("y"), member("z")};
}

// Removing an absent category does nothing. Later categories move up, so pointers to category
// values must not be kept across this call.
void SaveDataDocument::RemoveData(std::string_view category) { data.erase(std::string(category)); }

// ---- the text

void SaveDataDocument::AppendLine(std::string& text, size_t index, const std::string& category, const Json& value) {
  // The first line is followed by a line feed and every later one preceded by one, so the
  // first line is followed by an empty line and the text does not end in a line feed.
  if (index > 0) text += '\n';
  // The name is written without escaping, so callers must have checked it with StorableCategory.
  // Categories A, B and C, all empty, give "A${}", an empty line, "B${}" and "C${}".
  text += category;
  text += '$';
  // The compact dump escapes line feeds inside texts, so a value always stays on its one line.
  text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (index == 0) text += '\n';
}

// A name "a$b" would be read back as category "a" with JSON text starting at "b$", and a line feed
// would split the line in two. An empty name passes.
bool SaveDataDocument::StorableCategory(std::string_view name) { return name.find_first_of("$\n") == std::string_view::npos; }

// Stops at the first fault and returns it with an empty document, never a partial one. Empty text
// is valid and gives an empty document without a fault.
SaveDataDocument::Parsed SaveDataDocument::ParseDocument(std::string_view text) {
  Parsed out;
  size_t lineNumber = 0;
  // The <= lets pos equal the text size, which is the empty piece after a final line feed and
  // still valid for substr. The last line sets pos to size + 1, which ends the loop.
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (line.empty()) continue;
    // The category ends at the first "$"; any later "$" belongs to the JSON text.
    size_t dollar = line.find('$');
    if (dollar == std::string_view::npos) {
      out.fault = fmt::format("line {0} has no \"$\"", lineNumber);
      break;
    }
    std::string category(line.substr(0, dollar));
    // Checked explicitly because emplace keeps the first entry and would silently drop the second
    // one's data.
    if (out.doc.find(category) != out.doc.end()) {
      engine::log::Error("savedata 카테고리 이름 {0} 이 이미 들어갔습니다", category);
      out.fault = fmt::format("the category {0} appears twice (line {1})", category, lineNumber);
      break;
    }
    // With exceptions turned off, a failed parse returns a discarded value, which the next test
    // turns into a fault.
    Json value = Json::parse(line.substr(dollar + 1), nullptr, false);
    if (value.is_discarded()) {
      out.fault = fmt::format("line {0} (category {1}) is not JSON", lineNumber, category);
      break;
    }
    out.doc.emplace(std::move(category), std::move(value));
  }
  if (!out.ok()) out.doc.clear();
  return out;
}

std::string SaveDataDocument::DocumentText(const Document& doc) {
  std::string text;
  size_t lines = 0;
  for (const auto& [category, value] : doc) {
    // Null categories are not written, so they are absent after a save and a load; empty objects
    // are kept.
    if (value.is_null()) continue;
    if (!StorableCategory(category)) {
      engine::log::Error("the category name \"{0}\" holds \"$\" or a line feed; it is left out of the document", category);
      continue;
    }
    // The counter advances only for lines actually written, so the empty line follows the first
    // written one even when earlier categories were skipped.
    AppendLine(text, lines++, category, value);
  }
  return text;
}

std::string SaveDataDocument::DataToStringNow() { return DocumentText(data); }
