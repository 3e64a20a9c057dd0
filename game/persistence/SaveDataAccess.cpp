// The document store's typed access (declared in SaveData.h): finding or making a category and
// its items, and how a stored value reads as a number, a truth value, a text or a vector.
#include "persistence/SaveData.h"

#include "engine/core/Log.h"
#include "persistence/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

using Json = SaveData::Json;

// The four-iterator form of std::equal also compares lengths, so texts of different length are
// unequal and neither is read past its end. The casts to unsigned char matter because tolower is
// undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// The range checks come before the cast because casting NaN or an out-of-range double to an
// integer is undefined. For int64_t the maximum rounds up to 2^63 as a double, so the test has to
// be >= and not >.
template <class T>
T Truncated(double d) {
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

template <class T>
T Clamped(int64_t i) {
  return static_cast<T>(std::clamp<int64_t>(i, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Stored numbers are texts; whole numbers are read exactly (a 64-bit value keeps every digit),
// others are truncated towards zero, and values beyond the type's range stop at its ends.
template <class T>
T IntegerOf(const Json* v) {
  if (!v) return 0;
  // This test must come before is_number_integer, which is also true for unsigned values: one
  // above the int64_t maximum would turn negative there instead of stopping at the end of the
  // range.
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max() : static_cast<T>(u);
  }
  if (v->is_number_integer()) return Clamped<T>(v->get<int64_t>());
  if (v->is_number_float()) return Truncated<T>(v->get<double>());
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (!v->is_string()) return 0;
  const auto& text = v->get_ref<const std::string&>();
  // The integer parse goes first because a double holds only 53 bits: 9007199254740993 would come
  // back as 9007199254740992.
  if (auto i = NumberText::ParseInteger<int64_t>(text)) return Clamped<T>(*i);
  if (auto d = NumberText::ParseDouble(text)) return Truncated<T>(*d);
  return 0;
}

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
  double d = DoubleOf(v);
  // Beyond the float range a number reads as an infinity, as a conversion would round it.
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The limit is the midpoint between the largest float and 2^128, where rounding to nearest first
  // gives infinity. NaN fails the comparison and passes through the cast as NaN.
  if (std::fabs(d) >= 0x1.ffffffp+127) return d > 0 ? inf : -inf;
  return static_cast<float>(d);
}

}  // namespace

std::string SaveData::FloatText(float value) { return NumberText::Of(value); }
std::string SaveData::DoubleText(double value) { return NumberText::Of(value); }

Json* SaveData::CategoryFor(std::string_view category) {
  if (!StorableCategory(category)) {
    engine::log::Error("the category name \"{0}\" holds \"$\" or a line feed, which the document cannot carry; ignored", category);
    return nullptr;
  }
  // Looks up in insertion order and appends when absent, so a category that was removed and is
  // used again moves to the end of the document.
  auto it = data.find(std::string(category));
  if (it == data.end()) it = data.emplace(std::string(category), Json::object()).first;
  if (it->second.is_null()) it->second = Json::object();
  return &it->second;
}

// Goes through CategoryFor, so even a read of an unknown category adds it as an empty object. A
// null result covers a bad name, a category that is not an object and a missing key alike.
const Json* SaveData::ItemAt(std::string_view category, std::string_view key) {
  Json* cat = CategoryFor(category);
  if (!cat || !cat->is_object()) return nullptr;
  auto it = cat->find(key);
  return it == cat->end() ? nullptr : &*it;
}

void SaveData::Put(std::string_view category, std::string_view key, Json value) {
  Json* cat = CategoryFor(category);
  if (!cat) return;
  // Indexing an array or a plain value with a text key would throw in nlohmann::json, so such a
  // category is logged and left as it is.
  if (!cat->is_object()) {
    engine::log::Error("the category {0} holds {1}, not an object; {2} is not stored", category, cat->type_name(), key);
    return;
  }
  (*cat)[std::string(key)] = std::move(value);
}

Json* SaveData::ArrayAt(std::string_view category, std::string_view key) {
  Json* cat = CategoryFor(category);
  if (!cat) return nullptr;
  if (!cat->is_object()) {
    engine::log::Error("the category {0} holds {1}, not an object; no array {2} in it", category, cat->type_name(), key);
    return nullptr;
  }
  // Indexing inserts a null for a missing key, which is why null becomes an array silently below
  // while another type is reported before its value is lost.
  Json& slot = (*cat)[std::string(key)];
  if (!slot.is_array()) {
    if (!slot.is_null()) engine::log::Warning("{0} {1} held {2}, not an array; it becomes an empty array", category, key, slot.type_name());
    slot = Json::array();
  }
  return &slot;
}

std::string SaveData::TextOf(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int32_t SaveData::IntAt(std::string_view category, std::string_view key) { return IntegerOf<int32_t>(ItemAt(category, key)); }
int64_t SaveData::LongAt(std::string_view category, std::string_view key) { return IntegerOf<int64_t>(ItemAt(category, key)); }
float SaveData::FloatAt(std::string_view category, std::string_view key) { return FloatOf(ItemAt(category, key)); }
double SaveData::DoubleAt(std::string_view category, std::string_view key) { return DoubleOf(ItemAt(category, key)); }

// Takes texts in any letter case, so the "True" that setBool writes matches. Other text counts as
// a number: "2" is true, "0" is false, and text that does not parse is false.
bool SaveData::BoolAt(std::string_view category, std::string_view key) {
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

std::string SaveData::StringAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v ? TextOf(*v) : std::string();
}

// Unlike ArrayAt, this leaves an item of another type untouched, and changes to the returned copy
// do not reach the document.
Json SaveData::ArrayCopyAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v && v->is_array() ? *v : Json::array();
}

Json SaveData::JsonAt(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  return v ? *v : Json();
}

SaveData::Vector3 SaveData::Vector3At(std::string_view category, std::string_view key) {
  const Json* v = ItemAt(category, key);
  if (!v || !v->is_object()) return {};
  // Each member goes through FloatOf, so x, y and z may be texts or numbers, and a missing one
  // reads 0 without affecting the others.
  auto member = [v](const char* name) {
    auto it = v->find(name);
    return FloatOf(it == v->end() ? nullptr : &*it);
  };
  return {member("x"), member("y"), member("z")};
}

void SaveData::RemoveData(std::string_view category) { data.erase(std::string(category)); }

