#pragma once
// Loads the string tables ("Strings_defaults", "Strings_drillName") and looks texts up in
// the column of the language in effect. A key or column a table lacks gives the empty text.
#include "engine/core/Current.h"
#include "text/StringFileName.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

class TextParser : public engine::Current<TextParser> {
 public:
  // Element n is the table with StringFileName value n; empty until loaded.
  static inline nlohmann::json jsonDatas = nlohmann::json::array();

  // Loads the tables; throws StringTableError naming a table that is missing or not JSON.
  TextParser();

  static void LoadTables();
  static std::string GetStr(StringFileName fileName, std::string_view key);
  // The same lookup in a given column ("en", "kr", ...).
  static std::string GetStr(StringFileName fileName, std::string_view key, std::string_view column);

  // A table's parsed document from its resource text (fuzzing, tests).
  static nlohmann::json ParseTable(std::string_view resource, std::string_view text);
  static std::string ResourceName(StringFileName fileName);
  static void Reset() { jsonDatas = nlohmann::json::array(); }
};
