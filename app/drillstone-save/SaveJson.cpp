/*
 * Translates a BinaryData record to JSON and back. ToJson writes one object per dictionary, and
 * FromJson accepts the same shape, checking each value against the type of the dictionary it is
 * meant for and throwing at the first misfit. FloatJson and ReadFloat are a pair: the three texts
 * one writes for values that JSON cannot express are the ones the other accepts. AllTextIsUtf8
 * tells beforehand whether the printed JSON can carry the record's text unchanged.
 */
#include "app/drillstone-save/SaveJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using ojson = nlohmann::ordered_json;

template <class F>
ojson FloatJson(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if constexpr (std::is_same_v<F, float>) {
    // The shortest text that reads back as this float, as a JSON number.
    return std::stod(fmt::format("{}", v));
  } else {
    return v;
  }
}

template <class T, class Convert>
ojson Dict(const BinaryData::Dictionary<T>& dict, Convert convert) {
  // Starts as an explicit object so that an empty dictionary prints as {} and not as null. The
  // ordered type keeps the entries in the order the dictionary yields them.
  ojson out = ojson::object();
  for (const auto& [key, value] : dict) out[key] = convert(value);
  return out;
}

// Never returns, so the readers can call it as a guard and use the value straight after. A message
// looks like _intVal["gold"]: integer out of range.
[[noreturn]] void Bad(std::string_view member, const std::string& key, std::string_view why) {
  throw std::invalid_argument(fmt::format("{0}[\"{1}\"]: {2}", member, key, why));
}

template <class F>
F ReadFloat(const nlohmann::json& v, std::string_view member, const std::string& key) {
  // Only the three exact spellings pass; a number in quotes such as "1.5" falls through to the
  // error below.
  if (v.is_string()) {
    if (v == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (v == "Infinity") return std::numeric_limits<F>::infinity();
    if (v == "-Infinity") return -std::numeric_limits<F>::infinity();
  }
  if (!v.is_number()) Bad(member, key, "expected a number (or \"NaN\", \"Infinity\", \"-Infinity\")");
  double d = v.get<double>();
  if constexpr (std::is_same_v<F, float>) {
    // Checked as a double, before narrowing: 1e39 is refused here, as the largest float is about
    // 3.4e38. Precision lost within the range is accepted.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Bad(member, key, "beyond the range of a 32-bit float");
  }
  return static_cast<F>(d);
}

template <class I>
I ReadInt(const nlohmann::json& v, std::string_view member, const std::string& key) {
  // The parser stores integers without a minus sign as unsigned, so they need a comparison of
  // their own. For a 32-bit target 2147483648 is refused here, one above the maximum, while
  // negative numbers go on to the signed check below.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<I>::max())) Bad(member, key, "integer out of range");
    return static_cast<I>(v.get<uint64_t>());
  }
  // Refuses 1.0 as well, because a number written with a fraction or exponent is stored as
  // floating point.
  if (!v.is_number_integer()) Bad(member, key, "expected an integer");
  int64_t i = v.get<int64_t>();
  if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max()) Bad(member, key, "integer out of range");
  return static_cast<I>(i);
}

// Leaves the test to the JSON library: dump in its default strict mode throws type_error on a
// malformed sequence.
bool ValidUtf8(std::string_view s) {
  try {
    (void)nlohmann::json(std::string(s)).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

nlohmann::ordered_json SaveJson::ToJson(const BinaryData& d) {
  auto same = [](const auto& v) { return v; };
  ojson out = ojson::object();
  out["_stringVal"] = Dict(d._stringVal, same);
  out["_intVal"] = Dict(d._intVal, same);
  out["_boolVal"] = Dict(d._boolVal, same);
  out["_floatVal"] = Dict(d._floatVal, [](float v) { return FloatJson(v); });
  out["_longVal"] = Dict(d._longVal, same);
  out["_doubleVal"] = Dict(d._doubleVal, [](double v) { return FloatJson(v); });
  out["_jsonStringVal"] = Dict(d._jsonStringVal, same);
  return out;
}

// A member that is absent leaves its dictionary empty, while an unknown one is an error, so a
// misspelled name cannot silently drop its entries.
BinaryData SaveJson::FromJson(const nlohmann::json& json) {
  static constexpr std::string_view kMembers[] = {"_stringVal", "_intVal",    "_boolVal",      "_floatVal",
                                                  "_longVal",   "_doubleVal", "_jsonStringVal"};
  if (!json.is_object()) throw std::invalid_argument("expected a JSON object with the save dictionaries");
  BinaryData d;
  for (const auto& [member, dict] : json.items()) {
    if (std::find(std::begin(kMembers), std::end(kMembers), member) == std::end(kMembers)) {
      throw std::invalid_argument(fmt::format(
          "unknown member \"{0}\" (expected _stringVal, _intVal, _boolVal, _floatVal, _longVal, _doubleVal, _jsonStringVal)",
          member));
    }
    if (!dict.is_object()) throw std::invalid_argument(fmt::format("{0}: expected an object", member));
    for (const auto& [key, v] : dict.items()) {
      if (member == "_stringVal" || member == "_jsonStringVal") {
        if (!v.is_string()) Bad(member, key, "expected a text");
        (member == "_stringVal" ? d._stringVal : d._jsonStringVal)[key] = v.get<std::string>();
      } else if (member == "_intVal") {
        d._intVal[key] = ReadInt<int32_t>(v, member, key);
      } else if (member == "_longVal") {
        d._longVal[key] = ReadInt<int64_t>(v, member, key);
      } else if (member == "_boolVal") {
        if (!v.is_boolean()) Bad(member, key, "expected true or false");
        d._boolVal[key] = v.get<bool>();
      } else if (member == "_floatVal") {
        d._floatVal[key] = ReadFloat<float>(v, member, key);
      } else {
        // Can only be _doubleVal, since the other six names are handled above and unknown ones
        // were refused.
        d._doubleVal[key] = ReadFloat<double>(v, member, key);
      }
    }
  }
  return d;
}

bool SaveJson::AllTextIsUtf8(const BinaryData& d) {
  for (const auto* dict : {&d._stringVal, &d._jsonStringVal}) {
    for (const auto& [k, v] : *dict) {
      if (!ValidUtf8(k) || !ValidUtf8(v)) return false;
    }
  }
  // These dictionaries hold no text values, so only their keys need the test.
  for (const auto& [k, v] : d._intVal) if (!ValidUtf8(k)) return false;
  for (const auto& [k, v] : d._boolVal) if (!ValidUtf8(k)) return false;
  for (const auto& [k, v] : d._floatVal) if (!ValidUtf8(k)) return false;
  for (const auto& [k, v] : d._longVal) if (!ValidUtf8(k)) return false;
  for (const auto& [k, v] : d._doubleVal) if (!ValidUtf8(k)) return false;
  return true;
}
