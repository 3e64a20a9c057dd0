/*
 * Decides which language is in effect, and with it the string column and the label font. The
 * choice lives in the preference store: currentLocal reads it on each call, while LocalChange
 * writes it and then raises LocalChangeEvent. Column keys and fonts derive from that reading, so
 * no copy of the language is kept here. The font lists are read from the settings once, on
 * construction.
 */
#include "text/Localize.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <ctime>

namespace {

// Splits the path at its dot into a section and a key; array entries that are not strings are
// skipped.
std::vector<std::string> FontsSetting(std::string_view path, std::vector<std::string> fallback) {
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
  // A configured list replaces the fallback whole; a missing, mistyped or empty one leaves the
  // fallback.
  return fonts.empty() ? fallback : fonts;
}

}  // namespace

Localize::Localize()
    : uFonts(FontsSetting("Localize.uFonts", {"fonts/DejaVuSans.ttf", "fonts/wqy-microhei.ttc"})),
      uFontsBold(FontsSetting("Localize.uFontsBold", {"fonts/DejaVuSans-Bold.ttf", "fonts/wqy-microhei.ttc"})) {}

Local Localize::currentLocal() {
  auto& prefs = engine::Platform::Get().prefs();
  std::string stored = prefs.GetString(currentLanKey);
  if (stored.empty()) {
    Local device = SystemLanguageIsKorean() ? Local::Korean : Local::English;
    prefs.SetString(currentLanKey, EnumParser::Name(device));
    return device;
  }
  bool ok = false;
  Local chosen = EnumParser::TryParse<Local>(stored, ok);
  // The string tables have five columns; any other choice (or a text that names no
  // language) reads as English rather than as empty texts.
  return ok && HasStringColumn(chosen) ? chosen : Local::English;
}

// Relies on the languages with texts coming first in Local, ChineseTraditional being the last of
// them.
bool Localize::HasStringColumn(Local language) { return static_cast<int>(language) <= static_cast<int>(Local::ChineseTraditional); }

bool Localize::UsesCjkFont(Local language) { return language != Local::English && HasStringColumn(language); }

std::string_view Localize::LocaleKeyName(Local language) {
  // The cast goes by position: a language inserted in only one of the two enums would shift the
  // later columns.
  return EnumParser::Name(static_cast<LocaleKey>(static_cast<int>(language)));
}

std::string_view Localize::getLocaleKey() { return LocaleKeyName(currentLocal()); }

namespace {

// The first font for the Latin languages, the second (when configured) for the others.
const std::string& FontFor(const std::vector<std::string>& fonts, Local language) {
  // Static, because the returned reference must outlive the call.
  static const std::string none;
  if (fonts.empty()) return none;
  return Localize::UsesCjkFont(language) && fonts.size() > 1 ? fonts[1] : fonts.front();
}

}  // namespace

const std::string& Localize::uFont() const { return FontFor(uFonts, currentLocal()); }

const std::string& Localize::uFontBold() const { return FontFor(uFontsBold, currentLocal()); }

void Localize::LocalChange(Local selected) {
  auto& prefs = engine::Platform::Get().prefs();
  prefs.SetString(currentLanKey, EnumParser::Name(selected));
  try {
    prefs.Save();
  } catch (const std::exception& e) {
    // The choice holds for this run; the player is not stopped by a disk that refuses it.
    engine::log::Error("cannot write the preferences: {0}", e.what());
  }
  // Raised after the new value is set, so listeners that call currentLocal already see it, and
  // raised even when saving failed.
  LocalChangeEvent.Raise();
}

std::string Localize::getTimeZone() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64] = {};
  // strftime returns 0 for an empty zone name as well as for one that does not fit the buffer.
  if (std::strftime(name, sizeof name, "%Z", &local) == 0) return "UTC";
  return name;
}

bool Localize::SystemLanguageIsKorean() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is set and not empty decides alone: LC_ALL=en_US hides LANG=ko_KR.
    if (v && *v) return std::string_view(v).substr(0, 2) == "ko";
  }
  return false;
}
