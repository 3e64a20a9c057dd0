#include "persistence/NumberText.h"

#include <cmath>

namespace {

template <class F>
std::string Shortest(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

template <class F>
std::optional<F> Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  F value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Halfway between the largest float and 2^128: doubles below it round to a finite float.
constexpr double kFloatLimit = 0x1.ffffffp+127;

}  // namespace

std::string NumberText::Of(float value) { return Shortest(value); }
std::string NumberText::Of(double value) { return Shortest(value); }
std::optional<float> NumberText::ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> NumberText::ParseDouble(std::string_view text) { return Parse<double>(text); }

nlohmann::ordered_json NumberText::FloatJson(float value) {
  if (!std::isfinite(value)) return Shortest(value);
  // The float's shortest text, as a double, usually reads back as the same float; the JSON
  // text then shows "0.1", not the 0.10000000149011612 that the float's exact value prints as.
  double shortest = *Parse<double>(Shortest(value));
  if (static_cast<float>(shortest) == value && std::signbit(shortest) == std::signbit(value)) return shortest;
  return static_cast<double>(value);
}

nlohmann::ordered_json NumberText::DoubleJson(double value) {
  if (!std::isfinite(value)) return Shortest(value);
  return value;  // the JSON writer prints doubles so that they read back exactly
}

std::optional<double> NumberText::DoubleFromJson(const nlohmann::ordered_json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text == "NaN") return std::nan("");
  if (text == "Infinity") return HUGE_VAL;
  if (text == "-Infinity") return -HUGE_VAL;
  return std::nullopt;
}

std::optional<float> NumberText::FloatFromJson(const nlohmann::ordered_json& value) {
  auto d = DoubleFromJson(value);
  if (!d) return std::nullopt;
  if (value.is_number() && !(std::fabs(*d) < kFloatLimit)) return std::nullopt;
  return static_cast<float>(*d);
}
