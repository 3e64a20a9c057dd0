#pragma once
// Numbers as the document stores write them: the shortest decimal text that reads back to the
// same value ("0.1" for 0.1f), "Infinity", "-Infinity" and "NaN" for what has no decimal form.
// Readers take exactly one number and nothing else (no blanks, no "+", no trailing text).
#include <nlohmann/json.hpp>

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

class NumberText {
 public:
  static std::string Of(float value);
  static std::string Of(double value);
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  static std::string Of(T value) {
    return std::to_string(value);
  }

  // Also reads "inf", "infinity" and "nan" in any case, with an optional "-".
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  // Whole decimal numbers in the type's range only.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  static std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
  }

  // A float or double as a JSON value that reads back to the same bits: a JSON number for a
  // finite value (in the shortest form that does), else one of the three texts above, which
  // JSON numbers cannot hold.
  static nlohmann::ordered_json FloatJson(float value);
  static nlohmann::ordered_json DoubleJson(double value);
  // The reverse; nothing for any other JSON value or a number outside the type's range.
  static std::optional<float> FloatFromJson(const nlohmann::ordered_json& value);
  static std::optional<double> DoubleFromJson(const nlohmann::ordered_json& value);
};
