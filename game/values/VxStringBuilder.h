#pragma once
// One text builder shared by the whole program, for joining key parts and other short texts.
// Each call returns a new text, so a result stays valid when the builder is used again.
#include <fmt/format.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class VxStringBuilder {
 public:
  static inline std::string sb;

  VxStringBuilder() { sb = std::string(); }

  // Joins the texts in order, without separator.
  static std::string Apend(std::initializer_list<std::string_view> parts) {
    Clear();
    for (auto p : parts) sb.append(p);
    return sb;
  }
  // Joins the text forms of any values (numbers print in decimal); an absent text adds nothing.
  template <class... T>
  static std::string ApendObjects(const T&... parts) {
    Clear();
    (AppendOne(parts), ...);
    return sb;
  }
  std::string apend(std::initializer_list<std::string_view> parts) { return Apend(parts); }
  static void Clear() { std::string().swap(sb); }

 private:
  static void AppendOne(const std::optional<std::string>& s) {
    if (s) sb.append(*s);
  }
  static void AppendOne(std::string_view s) { sb.append(s); }
  static void AppendOne(const std::string& s) { sb.append(s); }
  static void AppendOne(const char* s) {
    if (s) sb.append(s);
  }
  template <class T>
  static void AppendOne(const T& v) {
    fmt::format_to(std::back_inserter(sb), "{}", v);
  }
};
