#pragma once
// Strict reading of one JSON object of a recipe: unknown keys, wrong types and numbers out of
// range stop the tool with the path of the offending field, so a typo never renders silence.
// Every object may carry a "comment" text.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sfxgen {

class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecipeFields {
 public:
  RecipeFields(const nlohmann::json& object, std::string path,
               std::initializer_list<std::string_view> allowed);

  bool Has(std::string_view key) const;
  const nlohmann::json& At(std::string_view key) const;
  // The field's path for messages and nested readers: "parts[2].pattern".
  std::string PathOf(std::string_view key) const;

  double Number(std::string_view key, double min, double max) const;
  double Number(std::string_view key, double fallback, double min, double max) const;
  int Integer(std::string_view key, int fallback, int min, int max) const;
  bool Flag(std::string_view key, bool fallback) const;
  std::string Text(std::string_view key) const;
  std::string Text(std::string_view key, std::string_view fallback) const;

  [[noreturn]] void Fail(std::string_view key, std::string_view message) const;

 private:
  const nlohmann::json& object_;
  std::string path_;
};

}  // namespace sfxgen
