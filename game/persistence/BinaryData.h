#pragma once
// The saved record: seven typed dictionaries from a flat store key to a value. Holders form
// the keys; the record knows nothing of categories. Member order is the order on disk.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct BinaryData {
  // Ordered, so a record encodes to the same bytes every time; heterogeneous lookup lets
  // holders look up a string_view key without building a string.
  template <class T>
  using Dictionary = std::map<std::string, T, std::less<>>;

  Dictionary<std::string> _stringVal;
  Dictionary<int32_t> _intVal;
  Dictionary<bool> _boolVal;
  Dictionary<float> _floatVal;
  Dictionary<int64_t> _longVal;
  Dictionary<double> _doubleVal;
  // Kept for the record layout; nothing reads or writes it.
  Dictionary<std::string> _jsonStringVal;

  struct Counts {
    size_t string = 0, int_ = 0, bool_ = 0, float_ = 0, long_ = 0, double_ = 0, jsonString = 0;
    size_t Total() const { return string + int_ + bool_ + float_ + long_ + double_ + jsonString; }
    bool operator==(const Counts&) const = default;
  };
  Counts EntryCounts() const {
    return {_stringVal.size(), _intVal.size(), _boolVal.size(), _floatVal.size(),
            _longVal.size(), _doubleVal.size(), _jsonStringVal.size()};
  }
  bool Empty() const { return EntryCounts().Total() == 0; }

  // Floats compare by bits so that NaN and -0 count as the values they are.
  bool operator==(const BinaryData& o) const;
};
