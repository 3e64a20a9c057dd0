/*
 * Checks and converts single fields of a table row, turning each mismatch into a StaticDataError
 * that names the place. A table's parser first passes its document through Rows, then makes one
 * reader per row and pulls fields by key. The reader refers to the resource name and the row
 * without copying them, so both must outlive it.
 */
#include "balance/RowReader.h"

#include "balance/StaticDataError.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

RowReader::RowReader(std::string_view resource, const nlohmann::json& row, size_t index)
    : resource_(resource), row_(row), index_(index) {
  if (!row_.is_object()) throw StaticDataError(resource_, fmt::format("row {}: expected an object", index_ + 1));
}

void RowReader::Fail(const char* key, std::string_view what) const {
  throw StaticDataError(resource_, fmt::format("row {}: field \"{}\": {}", index_ + 1, key, what));
}

const nlohmann::json& RowReader::Field(const char* key) const {
  auto it = row_.find(key);
  if (it == row_.end()) Fail(key, "missing");
  return *it;
}

int RowReader::Int(const char* key) const {
  const auto& v = Field(key);
  if (v.is_number_integer()) {
    // Unsigned values are compared as unsigned, since a huge one read as int64_t could turn
    // negative and pass the range test.
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v.get<uint64_t>());
    } else {
      int64_t x = v.get<int64_t>();
      if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max()) return static_cast<int>(x);
    }
    Fail(key, "does not fit a 32-bit integer");
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // A whole number written as a float is accepted: 5.0 gives 5, while 5.5 and 1e10 fail. The
    // range is tested before the cast because converting an out-of-range double to int is
    // undefined.
    if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  Fail(key, "expected a whole number");
}

double RowReader::Double(const char* key) const {
  const auto& v = Field(key);
  if (!v.is_number()) Fail(key, "expected a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) Fail(key, "expected a finite number");
  return d;
}

std::string RowReader::Digits(const char* key) const {
  const auto& v = Field(key);
  if (v.is_number_unsigned()) return std::to_string(v.get<uint64_t>());
  // A bare -5 ends here, being neither unsigned nor a string.
  if (!v.is_string()) Fail(key, "expected decimal digits in a string");
  const auto& s = v.get_ref<const std::string&>();
  // The loop below would let an empty text through.
  if (s.empty()) Fail(key, "expected decimal digits, got an empty text");
  for (char c : s) {
    if (c < '0' || c > '9') Fail(key, "expected decimal digits only");
  }
  return s;
}

BigInt RowReader::Big(const char* key) const { return BigInt::FromString(Digits(key)); }

const nlohmann::json& RowReader::Rows(std::string_view resource, const nlohmann::json& doc) {
  if (!doc.is_array()) throw StaticDataError(resource, "expected an array of rows");
  if (doc.empty()) throw StaticDataError(resource, "has no rows");
  return doc;
}
