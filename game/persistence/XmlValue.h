#pragma once
// How one value is written into XML and read back, element by element, as an XML serialiser
// writes a lone value: an element named after the type ("string", "int", "long", "boolean",
// "float", "double" and the unsigned and short kinds) holding the value's text. Floats use the
// shortest text that reads back to the same value, with "INF", "-INF" and "NaN".
// Specialise XmlValue<T> for a type of your own: a name, Write and Read.
#include "persistence/NumberText.h"

#include <pugixml.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Thrown for XML that does not hold what is asked of it, and for a value XML cannot carry.
struct XmlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace xml_detail {

// XML 1.0 has no way to write NUL or the other control characters but tab, line feed and
// carriage return.
inline void CheckWritable(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      throw XmlError("the text holds the control character " + std::to_string(u) + ", which XML cannot carry");
    }
  }
}

// The element's text: its only content is character data (or nothing).
inline std::string TextOf(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) {
      throw XmlError("<" + std::string(element.name()) + "> holds <" + child.name() + ">, not a value");
    }
    text += child.value();
  }
  return text;
}

inline pugi::xml_node Expect(pugi::xml_node element, const char* name) {
  if (element.type() != pugi::node_element || std::string_view(element.name()) != name) {
    throw XmlError(std::string("expected <") + name + ">, found " +
                   (element.type() == pugi::node_element ? "<" + std::string(element.name()) + ">" : std::string("no element")));
  }
  return element;
}

template <class T>
constexpr const char* IntegerName() {
  if constexpr (std::same_as<T, int8_t>) return "byte";
  else if constexpr (std::same_as<T, uint8_t>) return "unsignedByte";
  else if constexpr (std::same_as<T, int16_t>) return "short";
  else if constexpr (std::same_as<T, uint16_t>) return "unsignedShort";
  else if constexpr (std::same_as<T, int32_t>) return "int";
  else if constexpr (std::same_as<T, uint32_t>) return "unsignedInt";
  else if constexpr (std::signed_integral<T>) return "long";
  else return "unsignedLong";
}

}  // namespace xml_detail

template <class T>
struct XmlValue;

template <>
struct XmlValue<std::string> {
  static constexpr const char* name = "string";
  static void Write(pugi::xml_node parent, const std::string& value) {
    xml_detail::CheckWritable(value);
    parent.append_child(name).text().set(value.c_str());
  }
  static std::string Read(pugi::xml_node element) { return xml_detail::TextOf(xml_detail::Expect(element, name)); }
};

template <>
struct XmlValue<bool> {
  static constexpr const char* name = "boolean";
  static void Write(pugi::xml_node parent, bool value) { parent.append_child(name).text().set(value ? "true" : "false"); }
  static bool Read(pugi::xml_node element) {
    std::string text = xml_detail::TextOf(xml_detail::Expect(element, name));
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw XmlError("<boolean> holds \"" + text + "\"");
  }
};

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
struct XmlValue<T> {
  static constexpr const char* name = xml_detail::IntegerName<T>();
  static void Write(pugi::xml_node parent, T value) { parent.append_child(name).text().set(NumberText::Of(value).c_str()); }
  static T Read(pugi::xml_node element) {
    std::string text = xml_detail::TextOf(xml_detail::Expect(element, name));
    auto v = NumberText::ParseInteger<T>(text);
    if (!v) throw XmlError(std::string("<") + name + "> holds \"" + text + "\", not a whole number in its range");
    return *v;
  }
};

template <std::floating_point T>
  requires(std::same_as<T, float> || std::same_as<T, double>)
struct XmlValue<T> {
  static constexpr const char* name = sizeof(T) == sizeof(float) ? "float" : "double";
  static void Write(pugi::xml_node parent, T value) {
    std::string text = std::isnan(value) ? "NaN" : std::isinf(value) ? (value > 0 ? "INF" : "-INF") : NumberText::Of(value);
    parent.append_child(name).text().set(text.c_str());
  }
  static T Read(pugi::xml_node element) {
    std::string text = xml_detail::TextOf(xml_detail::Expect(element, name));
    std::optional<T> v;
    if constexpr (sizeof(T) == sizeof(float)) {
      v = NumberText::ParseFloat(text);
    } else {
      v = NumberText::ParseDouble(text);
    }
    if (!v) throw XmlError(std::string("<") + name + "> holds \"" + text + "\", not a number");
    return *v;
  }
};
