#pragma once
// The record of the JSON store ("saveFile.txt"): for each value type an array of values and an
// array of their keys (element k of a keys array is the key of element k of its values array),
// in the member order stringVal, stringKeys, intVal, intKeys, boolVal, boolKeys, floatVal,
// floatKeys, longVal, longKeys, doubleVal, doubleKeys, jsonStringVal, jsonStringKeys.
//
// Floats and doubles are JSON numbers, printed in the shortest form that reads back to the same
// bits (0.1f is written 0.1); infinities and NaN, which JSON numbers cannot hold, are the texts
// "Infinity", "-Infinity" and "NaN" (see NumberText).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JsonDataType {
  std::vector<std::string> stringVal, stringKeys;
  std::vector<int32_t> intVal;
  std::vector<std::string> intKeys;
  std::vector<bool> boolVal;
  std::vector<std::string> boolKeys;
  std::vector<float> floatVal;
  std::vector<std::string> floatKeys;
  std::vector<int64_t> longVal;
  std::vector<std::string> longKeys;
  std::vector<double> doubleVal;
  std::vector<std::string> doubleKeys;
  std::vector<std::string> jsonStringVal, jsonStringKeys;

  nlohmann::ordered_json ToJson() const;
  // Compact JSON on one line.
  std::string ToText() const;

  struct Read;
  // A member that is missing reads as an empty array; any other difference from the layout
  // above (a member that is not an array, an element of the wrong type or out of range, a
  // keys array and its values array of different lengths) is a fault that names it.
  static Read FromText(std::string_view text);

  // Floats compare by bits, so that NaN and -0 count as the values they are.
  bool operator==(const JsonDataType& other) const;
};

struct JsonDataType::Read {
  JsonDataType record;
  std::string fault;  // empty when the text is a record
  bool ok() const { return fault.empty(); }
};
