/*
 * Holds one JSON document for the process and answers typed lookups in it by dot path. Loading
 * replaces the whole document, so overrides have to be applied after it or they are lost. Getters
 * share one read-only walk that adds no keys, while setting a value creates the levels it needs.
 */
#include "engine/core/Settings.h"

#include "engine/core/FileRead.h"

#include <stdexcept>

namespace engine {

Settings& Settings::Get() {
  static Settings settings;
  return settings;
}

void Settings::LoadFile(const std::filesystem::path& file) {
  // A device, a pipe or a huge file named as settings must not stall the start.
  LimitedRead read = ReadFileLimited(file, kMaxFileBytes);
  switch (read.status) {
    case LimitedRead::Status::Read:
      break;
    case LimitedRead::Status::NotAFile:
      throw std::runtime_error("settings file " + file.string() + " is not a regular file (" + read.detail + ")");
    case LimitedRead::Status::TooLarge:
      throw std::runtime_error("settings file " + file.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    default:
      throw std::runtime_error("cannot read settings file " + file.string() + " (" + read.detail + ")");
  }
  try {
    LoadText(read.text);
  } catch (const std::exception& e) {
    // A parse error does not know which file the text came from, so the name is added here.
    throw std::runtime_error("settings file " + file.string() + ": " + e.what());
  }
}

void Settings::LoadText(std::string_view jsonText) {
  auto parsed = nlohmann::json::parse(jsonText);
  if (!parsed.is_object()) throw std::runtime_error("settings must be a JSON object");
  // Reached only after parsing and the object check succeed, so a failed load keeps the previous
  // settings.
  doc_ = std::move(parsed);
}

void Settings::Override(std::string_view assignment) {
  // Splits at the first '=', so the value may contain more of them.
  auto eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0)
    throw std::invalid_argument("expected key=value, got '" + std::string(assignment) + "'");
  std::string_view key = assignment.substr(0, eq);
  std::string_view text = assignment.substr(eq + 1);
  auto value = nlohmann::json::parse(text, nullptr, false);
  // Text that is not JSON stays a string: a.b=60 stores a number, a.b=fast the string fast.
  if (value.is_discarded()) value = std::string(text);
  Set(key, std::move(value));
}

void Settings::Set(std::string_view path, nlohmann::json value) {
  nlohmann::json* node = &doc_;
  while (true) {
    auto dot = path.find('.');
    std::string part(path.substr(0, dot));
    // A scalar or null on the way gives place to an object: setting a.b to 1 in {"a": 5} leaves
    // {"a": {"b": 1}}.
    if (!node->is_object()) *node = nlohmann::json::object();
    node = &(*node)[part];
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  *node = std::move(value);
}

const nlohmann::json* Settings::Find(std::string_view path) const {
  const nlohmann::json* node = &doc_;
  while (true) {
    auto dot = path.find('.');
    std::string part(path.substr(0, dot));
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    path.remove_prefix(dot + 1);
  }
}

bool Settings::Has(std::string_view path) const { return Find(path) != nullptr; }

bool Settings::GetBool(std::string_view path, bool fallback) const {
  const auto* v = Find(path);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  // Any other string, such as "yes" or "True", reads as false and not as the fallback.
  if (v->is_string()) return *v == "true" || *v == "1";
  return fallback;
}

int Settings::GetInt(std::string_view path, int fallback) const {
  const auto* v = Find(path);
  // Quoted numbers are not converted: "10" gives the fallback.
  if (!v || !v->is_number()) return fallback;
  return v->get<int>();
}

double Settings::GetDouble(std::string_view path, double fallback) const {
  const auto* v = Find(path);
  if (!v || !v->is_number()) return fallback;
  return v->get<double>();
}

std::string Settings::GetString(std::string_view path, std::string_view fallback) const {
  const auto* v = Find(path);
  if (!v) return std::string(fallback);
  if (v->is_string()) return v->get<std::string>();
  // Other types come back as JSON text: 10 as "10", null as "null".
  return v->dump();
}

}  // namespace engine
