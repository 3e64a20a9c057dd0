#pragma once
// Text lookups with composite formatting ("{0}" takes the first parameter), and the record a
// label keeps to look its text up again when the language changes.
#include "text/EnumParser.h"
#include "text/StringFileName.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class TextUnit {
 public:
  using Param = std::variant<long long, double, std::string>;

  StringFileName fileName = StringFileName::defaults;
  std::string key;
  std::vector<Param> parameters;

  // key is anything whose text form is the key: an enumeration member gives its name, an
  // integer its decimal digits, a text itself.
  template <class K>
  static std::string GetText(StringFileName file, const K& key) {
    return Lookup(file, KeyText(key));
  }
  template <class K>
  static std::string GetText(StringFileName file, const K& key, const std::vector<Param>& prams) {
    return Format(Lookup(file, KeyText(key)), prams);
  }
  template <class K>
  static TextUnit GetTextUnit(StringFileName file, const K& key, std::vector<Param> prams = {}) {
    return TextUnit{file, KeyText(key), std::move(prams)};
  }

  // The unit's text in the language in effect.
  std::string Text() const { return parameters.empty() ? Lookup(fileName, key) : Format(Lookup(fileName, key), parameters); }

  // Fills "{0}", "{1}", ... with prams. A text whose placeholders do not match the
  // parameters is returned unformatted (and logged), never thrown at the interface.
  static std::string Format(std::string_view text, const std::vector<Param>& prams);

  static std::string Yes();
  static std::string No();
  static std::string OK();
  static std::string Warning();
  static std::string result();

  template <class K>
  static std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>) {
      return std::string(EnumParser::Name(key));
    } else if constexpr (std::is_integral_v<K>) {
      return std::to_string(key);
    } else {
      return std::string(std::string_view(key));
    }
  }

 private:
  static std::string Lookup(StringFileName file, std::string_view key);
};
