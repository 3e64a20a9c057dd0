#pragma once
// Typed reads of one table row, with errors that name the resource, the row and the field.
// Rows are counted from 1 in messages, as players and designers count them.
#include "values/BigInt.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

class RowReader {
 public:
  RowReader(std::string_view resource, const nlohmann::json& row, size_t index);

  // A JSON number that is a whole 32-bit value.
  int Int(const char* key) const;
  double Double(const char* key) const;
  // Decimal digits, as a JSON string (or a JSON whole number, which some editors write).
  std::string Digits(const char* key) const;
  BigInt Big(const char* key) const;

  [[noreturn]] void Fail(const char* key, std::string_view what) const;

  // The document as an array of rows; throws when it is not one.
  static const nlohmann::json& Rows(std::string_view resource, const nlohmann::json& doc);

 private:
  const nlohmann::json& Field(const char* key) const;
  std::string_view resource_;
  const nlohmann::json& row_;
  size_t index_;
};
