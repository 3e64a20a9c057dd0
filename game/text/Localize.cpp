#include "text/Localize.h"

#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <ctime>

namespace {

std::vector<std::string> FontsSetting(std::string_view path, std::string_view fallback) {
  const auto& doc = engine::Settings::Get().Document();
  std::vector<std::string> fonts;
  auto dot = path.find('.');
  auto section = doc.find(std::string(path.substr(0, dot)));
  if (section != doc.end() && section->is_object()) {
    auto it = section->find(std::string(path.substr(dot + 1)));
    if (it != section->end() && it->is_array()) {
      for (const auto& f : *it) {
        if (f.is_string()) fonts.push_back(f.get<std::string>());
      }
    }
  }
  if (fonts.empty()) fonts.emplace_back(fallback);
  return fonts;
}

}  // namespace

Localize::Localize()
    : uFonts(FontsSetting("Localize.uFonts", "fonts/DejaVuSans.ttf")),
      uFontsBold(FontsSetting("Localize.uFontsBold", "fonts/DejaVuSans-Bold.ttf")) {}

Local Localize::currentLocal() {
  auto& prefs = engine::Platform::Get().prefs();
  std::string stored = prefs.GetString(currentLanKey);
  if (stored.empty()) {
    Local device = SystemLanguageIsKorean() ? Local::Korean : Local::English;
    prefs.SetString(currentLanKey, EnumParser::Name(device));
  } else {
    // A stored text that names no language is simply ignored: the result is the same.
    bool ok = false;
    (void)EnumParser::TryParse<Local>(stored, ok);
  }
  // The texts and number formats are English whatever the player chose.
  return Local::English;
}

std::string_view Localize::LocaleKeyName(Local language) {
  return EnumParser::Name(static_cast<LocaleKey>(static_cast<int>(language)));
}

std::string_view Localize::getLocaleKey() { return LocaleKeyName(currentLocal()); }

const std::string& Localize::uFont() const {
  static const std::string none;
  (void)currentLocal();
  return uFonts.empty() ? none : uFonts.front();
}

const std::string& Localize::uFontBold() const {
  static const std::string none;
  (void)currentLocal();
  return uFontsBold.empty() ? none : uFontsBold.front();
}

void Localize::LocalChange(Local selected) {
  auto& prefs = engine::Platform::Get().prefs();
  prefs.SetString(currentLanKey, EnumParser::Name(selected));
  prefs.Save();
  LocalChangeEvent.Raise();
}

std::string Localize::getTimeZone() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64] = {};
  if (std::strftime(name, sizeof name, "%Z", &local) == 0) return "UTC";
  return name;
}

bool Localize::SystemLanguageIsKorean() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::string_view(v).substr(0, 2) == "ko";
  }
  return false;
}
