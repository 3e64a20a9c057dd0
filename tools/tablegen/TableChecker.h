#pragma once
// Checks the plain JSON sources of the balance tables and string tables before they are
// shipped: shape, row order without gaps, value ranges, decimal big numbers, texts in every
// column with the same placeholders. A fault throws TableError naming the file, the row (or
// key) and the field.
#include "balance/FileName.h"
#include "text/StringFileName.h"

#include <stdexcept>
#include <string>
#include <string_view>

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TableChecker {
 public:
  // The five columns every text must have.
  static constexpr std::string_view kColumns[] = {"en", "kr", "jp", "ch2", "ch1"};

  // Returns the table as compact JSON text, ready to encipher.
  static std::string CheckTable(FileName table, std::string_view file, std::string_view text);
  static std::string CheckStrings(StringFileName table, std::string_view file, std::string_view text);
};
