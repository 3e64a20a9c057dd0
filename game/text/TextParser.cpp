/*
 * Reads the JSON string tables into the shared jsonDatas array and looks texts up by table, key
 * and column. LoadTables fills the array in the order of the StringFileName values, which GetStr
 * then uses as indexes. A table that cannot be loaded throws StringTableError, while a failed
 * lookup gives the empty text.
 */
#include "text/TextParser.h"

#include "persistence/FileSystem.h"
#include "text/Localize.h"
#include "text/StringTableError.h"

#include <fmt/format.h>

TextParser::TextParser() { LoadTables(); }

std::string TextParser::ResourceName(StringFileName fileName) {
  return fmt::format("Strings_{0}", EnumParser::Name(fileName));
}

nlohmann::json TextParser::ParseTable(std::string_view resource, std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw StringTableError(resource, fmt::format("is not JSON (syntax error at byte {})", e.byte));
  }
  if (!doc.is_object()) throw StringTableError(resource, "is not a JSON object of texts");
  return doc;
}

void TextParser::LoadTables() {
  // Collected locally and moved into jsonDatas at the end, so a table that throws leaves the
  // earlier texts in place.
  nlohmann::json loaded = nlohmann::json::array();
  for (int i = 0; i < EnumParser::enumCount<StringFileName>(); ++i) {
    const std::string resource = ResourceName(static_cast<StringFileName>(i));
    std::string text;
    try {
      text = FileSystem::ReadResourceTextFile(resource);
    } catch (const std::runtime_error&) {
      throw StringTableError(resource, fmt::format("is missing ({})", FileSystem::ResourcePath(resource).string()));
    }
    // Kept outside the try block: StringTableError is itself a runtime_error and would be reported
    // as a missing table.
    loaded.push_back(ParseTable(resource, text));
  }
  jsonDatas = std::move(loaded);
}

std::string TextParser::GetStr(StringFileName fileName, std::string_view key) {
  return GetStr(fileName, key, Localize::getLocaleKey());
}

std::string TextParser::GetStr(StringFileName fileName, std::string_view key, std::string_view column) {
  // Covers lookups before the first load or after Reset; such a lookup can therefore throw.
  if (jsonDatas.empty()) LoadTables();
  auto index = static_cast<size_t>(fileName);
  if (index >= jsonDatas.size()) return {};
  const auto& table = jsonDatas[index];
  if (!table.is_object()) return {};
  auto entry = table.find(key);
  if (entry == table.end() || !entry->is_object()) return {};
  auto text = entry->find(column);
  if (text == entry->end() || !text->is_string()) return {};
  return text->get<std::string>();
}
