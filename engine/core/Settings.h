#pragma once
// Scene settings: one JSON document (assets/settings.json) of objects named after the
// component that reads them, e.g. {"DataSaveBinary": {"dataSaveInterval": 10}}.
// Keys are addressed with a dot path ("DataSaveBinary.dataSaveInterval") and can be
// overridden from the command line with --set path=value.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // The settings in effect for this process. Tests may replace them wholesale.
  static Settings& Get();

  // Settings are a few kilobytes; a file above this is refused.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  // Replaces the document with the file's contents; throws std::runtime_error naming the file
  // (also for one larger than kMaxFileBytes or not a regular file).
  void LoadFile(const std::filesystem::path& file);
  void LoadText(std::string_view jsonText);
  // "a.b=value": the value is parsed as JSON when it is valid JSON, else taken as text.
  // Throws std::invalid_argument for text without '='.
  void Override(std::string_view assignment);
  void Set(std::string_view path, nlohmann::json value);

  bool Has(std::string_view path) const;
  bool GetBool(std::string_view path, bool fallback = false) const;
  int GetInt(std::string_view path, int fallback = 0) const;
  double GetDouble(std::string_view path, double fallback = 0.0) const;
  float GetFloat(std::string_view path, float fallback = 0.0f) const { return static_cast<float>(GetDouble(path, fallback)); }
  std::string GetString(std::string_view path, std::string_view fallback = {}) const;
  const nlohmann::json& Document() const { return doc_; }

 private:
  const nlohmann::json* Find(std::string_view path) const;
  nlohmann::json doc_ = nlohmann::json::object();
};

}  // namespace engine
