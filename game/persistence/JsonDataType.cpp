/*
 * Converts a record of paired key and value arrays to JSON text and back. Writing runs each array
 * through ArrayOf; reading goes from FromText through ReadPair and ReadArray to Element, which
 * checks every entry's type and range. A mismatch is thrown as Fault and caught in FromText, which
 * returns it as text beside an emptied record.
 */
#include "persistence/JsonDataType.h"

#include "persistence/NumberText.h"

#include <fmt/format.h>

#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// A type of its own, so that FromText catches only shape errors and lets others, such as a failed
// allocation, pass.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <class T>
Json ArrayOf(const std::vector<T>& values) {
  Json a = Json::array();
  for (const T& v : values) {
    if constexpr (std::is_same_v<T, float>) {
      a.push_back(NumberText::FloatJson(v));
    } else if constexpr (std::is_same_v<T, double>) {
      a.push_back(NumberText::DoubleJson(v));
    } else {
      a.push_back(v);
    }
  }
  return a;
}
// Chosen over the template for std::vector<bool>, whose packed bits are read out by value.
Json ArrayOf(const std::vector<bool>& values) {
  Json a = Json::array();
  for (bool v : values) a.push_back(v);
  return a;
}

// Nothing is coerced between kinds: the number 1 is no boolean and the text "5" is no integer.
template <class T>
std::optional<T> Element(const Json& e) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (e.is_string()) return e.get<std::string>();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (e.is_boolean()) return e.get<bool>();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, float>) {
    return NumberText::FloatFromJson(e);
  } else if constexpr (std::is_same_v<T, double>) {
    return NumberText::DoubleFromJson(e);
  } else {
    // Tested first because the library parses non-negative integers as unsigned, and
    // is_number_integer is true for those too. Reading a value above the int64_t maximum as signed
    // would turn it negative. For int32_t, 2147483647 passes and 2147483648 is refused.
    if (e.is_number_unsigned()) {
      auto u = e.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(u);
    }
    if (e.is_number_integer()) {
      auto i = e.get<int64_t>();
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return std::nullopt;
      return static_cast<T>(i);
    }
    return std::nullopt;
  }
}

template <class T>
void ReadArray(const Json& record, const char* name, const char* what, std::vector<T>& out) {
  auto it = record.find(name);
  // A missing array reads as empty, so a record without one type's pair still loads. If just one
  // of the two is missing, the length check in ReadPair fails unless the other is empty.
  if (it == record.end()) return;
  if (!it->is_array()) throw Fault(fmt::format("{0} is {1}, not an array", name, it->type_name()));
  out.reserve(it->size());
  size_t k = 0;
  for (const auto& e : *it) {
    auto v = Element<T>(e);
    // With intVal holding 1, 2 and "x", the message is: intVal[2] is not a 32-bit integer: "x".
    if (!v) throw Fault(fmt::format("{0}[{1}] is not {2}: {3}", name, k, what, e.dump(-1, ' ', false, Json::error_handler_t::replace)));
    out.push_back(std::move(*v));
    ++k;
  }
}

template <class T>
void ReadPair(const Json& record, const char* values, const char* keys, const char* what, std::vector<T>& v,
              std::vector<std::string>& k) {
  ReadArray(record, values, what, v);
  ReadArray(record, keys, "a text", k);
  if (v.size() != k.size()) throw Fault(fmt::format("{0} has {1} entries but {2} has {3}", keys, k.size(), values, v.size()));
}

// Comparing bytes makes a NaN equal to its exact copy and keeps 0.0 apart from -0.0, both unlike
// ==. Empty vectors skip memcmp, as their data pointers may be null.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

}  // namespace

Json JsonDataType::ToJson() const {
  // ordered_json keeps insertion order, so these assignments fix the order of the members in the
  // text.
  Json r = Json::object();
  r["stringVal"] = ArrayOf(stringVal);
  r["stringKeys"] = ArrayOf(stringKeys);
  r["intVal"] = ArrayOf(intVal);
  r["intKeys"] = ArrayOf(intKeys);
  r["boolVal"] = ArrayOf(boolVal);
  r["boolKeys"] = ArrayOf(boolKeys);
  r["floatVal"] = ArrayOf(floatVal);
  r["floatKeys"] = ArrayOf(floatKeys);
  r["longVal"] = ArrayOf(longVal);
  r["longKeys"] = ArrayOf(longKeys);
  r["doubleVal"] = ArrayOf(doubleVal);
  r["doubleKeys"] = ArrayOf(doubleKeys);
  r["jsonStringVal"] = ArrayOf(jsonStringVal);
  r["jsonStringKeys"] = ArrayOf(jsonStringKeys);
  return r;
}

// With the replace handler, invalid UTF-8 in a stored text becomes the replacement character; the
// default handler would throw and stop the save.
std::string JsonDataType::ToText() const { return ToJson().dump(-1, ' ', false, Json::error_handler_t::replace); }

JsonDataType::Read JsonDataType::FromText(std::string_view text) {
  Read out;
  // The false argument makes a syntax error yield a discarded value instead of an exception.
  Json record = Json::parse(text, nullptr, false);
  if (record.is_discarded()) {
    out.fault = "the text is not JSON";
    return out;
  }
  if (!record.is_object()) {
    out.fault = fmt::format("the record is {0}, not an object", record.type_name());
    return out;
  }
  try {
    auto& r = out.record;
    ReadPair(record, "stringVal", "stringKeys", "a text", r.stringVal, r.stringKeys);
    ReadPair(record, "intVal", "intKeys", "a 32-bit integer", r.intVal, r.intKeys);
    ReadPair(record, "boolVal", "boolKeys", "a boolean", r.boolVal, r.boolKeys);
    ReadPair(record, "floatVal", "floatKeys", "a float", r.floatVal, r.floatKeys);
    ReadPair(record, "longVal", "longKeys", "a 64-bit integer", r.longVal, r.longKeys);
    ReadPair(record, "doubleVal", "doubleKeys", "a double", r.doubleVal, r.doubleKeys);
    ReadPair(record, "jsonStringVal", "jsonStringKeys", "a text", r.jsonStringVal, r.jsonStringKeys);
  } catch (const Fault& f) {
    // Pairs read before the fault are dropped, so the caller never gets half a record.
    out.record = {};
    out.fault = f.what();
  }
  return out;
}

// Order counts: the same entries in another sequence compare as different.
bool JsonDataType::operator==(const JsonDataType& o) const {
  return stringVal == o.stringVal && stringKeys == o.stringKeys && intVal == o.intVal && intKeys == o.intKeys &&
         boolVal == o.boolVal && boolKeys == o.boolKeys && SameBits(floatVal, o.floatVal) && floatKeys == o.floatKeys &&
         longVal == o.longVal && longKeys == o.longKeys && SameBits(doubleVal, o.doubleVal) && doubleKeys == o.doubleKeys &&
         jsonStringVal == o.jsonStringVal && jsonStringKeys == o.jsonStringKeys;
}
