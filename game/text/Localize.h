#pragma once
// The language setting, the label fonts and the language-change event. The player's choice
// is kept in the preference store ("currentLan") and is the language in effect: every text
// lookup reads its column and the number formats take its branches. LocalChangeEvent tells
// every label (and every component that builds texts) to show them again.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "text/Local.h"

#include <string>
#include <string_view>
#include <vector>

class Localize : public engine::Current<Localize> {
 public:
  // The column names of the string tables, at the positions of Local.
  enum class LocaleKey { kr, en, jp, ch2, ch1, fr, es, gm, th, id, ar, pt, ru };

  static constexpr std::string_view currentLanKey = "currentLan";
  static inline engine::Event<> LocalChangeEvent;

  // Font files relative to the asset folder: the first for English, the second for Korean,
  // Japanese and Chinese. The settings Localize.uFonts and Localize.uFontsBold (arrays of
  // paths) replace the defaults.
  std::vector<std::string> uFonts;
  std::vector<std::string> uFontsBold;

  Localize();

  // The stored choice; on first use the device's language ("Korean" or "English"), stored.
  // A choice without a column in the string tables reads as English.
  static Local currentLocal();
  // Korean, English, Japanese and both Chinese have texts; the other languages do not.
  static bool HasStringColumn(Local language);
  static bool UsesCjkFont(Local language);
  static std::string_view getLocaleKey();
  static std::string_view LocaleKeyName(Local language);

  const std::string& uFont() const;
  const std::string& uFontBold() const;

  // Stores the choice, writes the preference store at once and raises LocalChangeEvent.
  static void LocalChange(Local selected);
  static void SetEnglish() { LocalChange(Local::English); }
  static void SetKorean() { LocalChange(Local::Korean); }
  static void SetJapanese() { LocalChange(Local::Japanese); }
  static void SetChineseSimplified() { LocalChange(Local::ChineseSimplified); }
  static void SetChineseTraditional() { LocalChange(Local::ChineseTraditional); }

  // The device's local time zone, e.g. "KST" or "UTC".
  static std::string getTimeZone();
  // From the locale environment (LC_ALL, LC_MESSAGES, LANG), as a phone reports its language.
  static bool SystemLanguageIsKorean();
};

template <>
struct EnumNames<Localize::LocaleKey> {
  static constexpr std::array<std::string_view, 13> names = {"kr", "en", "jp", "ch2", "ch1", "fr", "es",
                                                              "gm", "th", "id", "ar",  "pt",  "ru"};
};
