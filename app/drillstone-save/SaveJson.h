#pragma once
// The save record as JSON, for people: the seven dictionaries in record order. Floats print
// in their shortest exact form; NaN and the infinities, which JSON lacks, as the texts "NaN",
// "Infinity" and "-Infinity".
#include "persistence/BinaryData.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

class SaveJson {
 public:
  static nlohmann::ordered_json ToJson(const BinaryData& data);
  // Throws std::invalid_argument naming the first entry that does not fit its dictionary.
  static BinaryData FromJson(const nlohmann::json& json);
  // True when every key and text is valid UTF-8, so the JSON text shows them exactly.
  static bool AllTextIsUtf8(const BinaryData& data);
};
