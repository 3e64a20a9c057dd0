#pragma once
// Turns stored names back into enumeration members. An enumeration takes part by
// specialising EnumNames with its member names in value order; its values must run
// 0, 1, 2, ... without gaps.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

template <class T>
struct EnumNames;  // static constexpr std::array<std::string_view, N> names;

class EnumParser {
 public:
  // The member whose name equals value ignoring case, or whose value is the decimal number
  // value. Throws std::invalid_argument when value names no member.
  template <class T>
  static T ParseEnum(std::string_view value) {
    int index = Find<T>(value);
    if (index < 0) throw std::invalid_argument("'" + std::string(value) + "' names no member of the enumeration");
    return static_cast<T>(index);
  }

  // The member, or T{} with success = false when value names no member.
  template <class T>
  static T TryParse(std::string_view value, bool& success) {
    int index = Find<T>(value);
    success = index >= 0;
    return success ? static_cast<T>(index) : T{};
  }

  template <class T>
  static constexpr int enumCount() {
    return static_cast<int>(EnumNames<T>::names.size());
  }

  // The member's name; empty for a value outside the enumeration.
  template <class T>
  static constexpr std::string_view Name(T value) {
    auto i = static_cast<size_t>(value);
    return i < EnumNames<T>::names.size() ? EnumNames<T>::names[i] : std::string_view{};
  }

 private:
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  }
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
  template <class T>
  static int Find(std::string_view value) {
    value = Trim(value);
    const auto& names = EnumNames<T>::names;
    for (size_t i = 0; i < names.size(); ++i) {
      if (EqualsIgnoreCase(value, names[i])) return static_cast<int>(i);
    }
    // A decimal number selects the member with that value; only members are accepted.
    if (value.empty() || value.size() > 9) return -1;
    int n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n < static_cast<int>(names.size()) ? n : -1;
  }
};
