// The document store's text (declared in SaveData.h): one line a category, parsed, written at
// once, or built one category per step so that a large document does not hold up a frame.
#include "persistence/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

#include <vector>

namespace {

using Json = SaveData::Json;

void AppendLine(std::string& text, size_t index, const std::string& category, const Json& value) {
  // The first line is followed by a line feed and every later one preceded by one, so the
  // first line is followed by an empty line and the text does not end in a line feed.
  if (index > 0) text += '\n';
  text += category;
  text += '$';
  text += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (index == 0) text += '\n';
}

}  // namespace

bool SaveData::StorableCategory(std::string_view name) { return name.find_first_of("$\n") == std::string_view::npos; }

SaveData::Parsed SaveData::ParseDocument(std::string_view text) {
  Parsed out;
  size_t lineNumber = 0;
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
    if (out.doc.find(category) != out.doc.end()) {
      engine::log::Error("savedata 카테고리 이름 {0} 이 이미 들어갔습니다", category);
      out.fault = fmt::format("the category {0} appears twice (line {1})", category, lineNumber);
      break;
    }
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

std::string SaveData::DocumentText(const Document& doc) {
  std::string text;
  size_t lines = 0;
  for (const auto& [category, value] : doc) {
    if (value.is_null()) continue;
    if (!StorableCategory(category)) {
      engine::log::Error("the category name \"{0}\" holds \"$\" or a line feed; it is left out of the document", category);
      continue;
    }
    AppendLine(text, lines++, category, value);
  }
  return text;
}

std::string SaveData::DataToStringNow() { return DocumentText(data); }

void SaveData::dataToString(std::function<void(std::string)> callback) { StartRoutine(Build(std::move(callback))); }

engine::Routine SaveData::Build(std::function<void(std::string)> done) {
  nowMakeDataStr = true;
  std::vector<std::string> names;
  names.reserve(data.size());
  for (const auto& entry : data) names.push_back(entry.first);
  std::string text;
  size_t lines = 0;
  for (const auto& name : names) {
    // Other code may change the document between steps: a category removed meanwhile is
    // skipped, one added meanwhile waits for the next build.
    auto it = data.find(name);
    if (it != data.end() && !it->second.is_null()) AppendLine(text, lines++, name, it->second);
    co_await engine::WaitForSeconds(_delay);
  }
  nowMakeDataStr = false;
  done(std::move(text));
}
