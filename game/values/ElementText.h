#pragma once
// How VxList and VxArray keep an element as a text of the category document store: numbers in
// their shortest exact decimal form (NumberText), booleans as "True"/"False" (as the store's
// setBool), texts as they are, and any other type through its nlohmann::json conversion, as
// compact JSON. FromText gives nothing for a text that is not an element of the type.
#include "persistence/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

template <class T>
struct ElementText {
  static std::string ToText(const T& value) {
    if constexpr (std::same_as<T, std::string>) {
      return value;
    } else if constexpr (std::same_as<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
      return NumberText::Of(value);
    } else {
      return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }

  static std::optional<T> FromText(std::string_view text) {
    if constexpr (std::same_as<T, std::string>) {
      return std::string(text);
    } else if constexpr (std::same_as<T, bool>) {
      auto is = [text](std::string_view word) {
        return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
      };
      if (is("true")) return true;
      if (is("false")) return false;
      return std::nullopt;
    } else if constexpr (std::same_as<T, float>) {
      return NumberText::ParseFloat(text);
    } else if constexpr (std::same_as<T, double>) {
      return NumberText::ParseDouble(text);
    } else if constexpr (std::is_integral_v<T>) {
      return NumberText::ParseInteger<T>(text);
    } else {
      auto json = nlohmann::json::parse(text, nullptr, false);
      if (json.is_discarded()) return std::nullopt;
      try {
        return json.template get<T>();
      } catch (const nlohmann::json::exception&) {
        return std::nullopt;
      }
    }
  }
};
