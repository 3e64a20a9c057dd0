/*
 * Checks one JSON object of a recipe and hands out its fields by type. The constructor rejects
 * unexpected keys up front, so even a field that is not read later cannot be misspelled unnoticed.
 * The typed readers fetch through At, then check type and range, and report problems by throwing
 * with the field's full path.
 */
#include "RecipeFields.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

// Keeps only a reference to the object, so the JSON must outlive this reader.
RecipeFields::RecipeFields(const nlohmann::json& object, std::string path,
                           std::initializer_list<std::string_view> allowed)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) throw RecipeError(path_ + ": expected an object");
  for (const auto& item : object_.items()) {
    if (item.key() == "comment") continue;  // free text for whoever reads the recipe
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      throw RecipeError(PathOf(item.key()) + ": unknown field");
    }
  }
}

bool RecipeFields::Has(std::string_view key) const { return object_.contains(key); }

// Fail throws, so the iterator is dereferenced only when the key was found. A field set to null
// counts as present and fails later on its type.
const nlohmann::json& RecipeFields::At(std::string_view key) const {
  auto it = object_.find(key);
  if (it == object_.end()) Fail(key, "missing");
  return *it;
}

std::string RecipeFields::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void RecipeFields::Fail(std::string_view key, std::string_view message) const {
  throw RecipeError(PathOf(key) + ": " + std::string(message));
}

double RecipeFields::Number(std::string_view key, double min, double max) const {
  const auto& value = At(key);
  if (!value.is_number()) Fail(key, "expected a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < min || number > max) {
    Fail(key, "must lie in [" + nlohmann::json(min).dump() + ", " + nlohmann::json(max).dump() +
                  "], not " + value.dump());
  }
  return number;
}

// With four arguments the second is a fallback, returned without a range check; with three the
// field is required.
double RecipeFields::Number(std::string_view key, double fallback, double min, double max) const {
  return Has(key) ? Number(key, min, max) : fallback;
}

// Refuses 4.0, which JSON parses as floating point. Number checks the range, and a value between
// two ints survives the cast unchanged.
int RecipeFields::Integer(std::string_view key, int fallback, int min, int max) const {
  if (!Has(key)) return fallback;
  const auto& value = At(key);
  if (!value.is_number_integer()) Fail(key, "expected a whole number");
  return static_cast<int>(Number(key, min, max));
}

bool RecipeFields::Flag(std::string_view key, bool fallback) const {
  if (!Has(key)) return fallback;
  const auto& value = At(key);
  if (!value.is_boolean()) Fail(key, "expected true or false");
  return value.get<bool>();
}

std::string RecipeFields::Text(std::string_view key) const {
  const auto& value = At(key);
  if (!value.is_string()) Fail(key, "expected a text");
  return value.get<std::string>();
}

std::string RecipeFields::Text(std::string_view key, std::string_view fallback) const {
  return Has(key) ? Text(key) : std::string(fallback);
}

}  // namespace sfxgen
