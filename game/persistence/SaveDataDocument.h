#pragma once
// The category document in memory: a map from category name to a JSON value, the typed access
// to its items, and its text, one line "<category>$<compact JSON>" a category (the first line
// followed by an empty line, no line feed at the end). SaveData loads and saves it, and callers
// reach it through that store (SaveData::getInt, SaveData::data).
//
// The document is static, as callers reach it without an instance (VxList, VxArray); SaveData
// starts it empty for each run of the application. Main thread only.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

class SaveDataDocument {
 public:
  using Json = nlohmann::ordered_json;
  // Category name to value, in insertion order.
  using Document = Json::object_t;
  struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
  };

  static inline Document data;

  // ---- typed access: a category, then (for setters) the value, then the key parts, joined
  // without separator into the item key. A missing category is created empty on first access,
  // also by a read; a missing item reads 0, false or the empty text. Values written through
  // the setters are JSON texts ("True"/"False" for booleans). A category name holding "$" or
  // a line feed cannot be stored: such calls are logged and read nothing, write nothing.
  template <class... P>
  static int32_t getInt(std::string_view category, const P&... keys) {
    return IntAt(category, ItemKey(keys...));
  }
  template <class... P>
  static int64_t getLong(std::string_view category, const P&... keys) {
    return LongAt(category, ItemKey(keys...));
  }
  template <class... P>
  static float getFloat(std::string_view category, const P&... keys) {
    return FloatAt(category, ItemKey(keys...));
  }
  template <class... P>
  static double getDouble(std::string_view category, const P&... keys) {
    return DoubleAt(category, ItemKey(keys...));
  }
  template <class... P>
  static bool getBool(std::string_view category, const P&... keys) {
    return BoolAt(category, ItemKey(keys...));
  }
  template <class... P>
  static std::string getString(std::string_view category, const P&... keys) {
    return StringAt(category, ItemKey(keys...));
  }
  // A copy of the stored array (empty when there is none).
  template <class... P>
  static Json getArray(std::string_view category, const P&... keys) {
    return ArrayCopyAt(category, ItemKey(keys...));
  }
  // A copy of the stored value (null when there is none).
  template <class... P>
  static Json getJSON(std::string_view category, const P&... keys) {
    return JsonAt(category, ItemKey(keys...));
  }
  template <class... P>
  static Vector3 getVector3(std::string_view category, const P&... keys) {
    return Vector3At(category, ItemKey(keys...));
  }

  template <class... P>
  static void setInt(std::string_view category, int32_t value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(std::to_string(value)));
  }
  template <class... P>
  static void setLong(std::string_view category, int64_t value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(std::to_string(value)));
  }
  template <class... P>
  static void setFloat(std::string_view category, float value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(FloatText(value)));
  }
  template <class... P>
  static void setDouble(std::string_view category, double value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(DoubleText(value)));
  }
  template <class... P>
  static void setBool(std::string_view category, bool value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(value ? "True" : "False"));
  }
  // No text is stored as the empty text.
  template <class... P>
  static void setString(std::string_view category, std::optional<std::string_view> value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(std::string(value.value_or(std::string_view{}))));
  }
  // Any value, stored as its text form.
  template <class T, class... P>
  static void setData(std::string_view category, const T& value, const P&... keys) {
    Put(category, ItemKey(keys...), Json(TextForm(value)));
  }
  template <class... P>
  static void SetArray(std::string_view category, Json array, const P&... keys) {
    Put(category, ItemKey(keys...), std::move(array));
  }
  template <class... P>
  static void setVector3(std::string_view category, Vector3 value, const P&... keys) {
    Json v = Json::object();
    v["x"] = FloatText(value.x);
    v["y"] = FloatText(value.y);
    v["z"] = FloatText(value.z);
    Put(category, ItemKey(keys...), std::move(v));
  }
  static void RemoveData(std::string_view category);

  // The stored array at the item, made (empty) when absent or not an array: VxList and VxArray
  // edit it in place. Null for a category that cannot hold it. The pointer is good until the
  // document changes shape (a category added or removed).
  static Json* ArrayAt(std::string_view category, std::string_view key);
  // The text of a stored element: a JSON text as it is, null as the empty text, anything else
  // as its compact JSON.
  static std::string TextOf(const Json& value);

  // ---- the text
  struct Parsed {
    Document doc;
    std::string fault;  // empty when the text is a document
    bool ok() const { return fault.empty(); }
  };
  static Parsed ParseDocument(std::string_view text);
  static std::string DocumentText(const Document& doc);

  // The text of the document as it stands.
  static std::string DataToStringNow();

 protected:
  // Adds the category's line to a text that holds `index` lines so far.
  static void AppendLine(std::string& text, size_t index, const std::string& category, const Json& value);

 private:
  // A category name the document's lines can carry (no "$", no line feed).
  static bool StorableCategory(std::string_view name);
  template <class... P>
  static std::string ItemKey(const P&... parts) {
    std::string key;
    (fmt::format_to(std::back_inserter(key), "{}", parts), ...);
    return key;
  }
  template <class T>
  static std::string TextForm(const T& value) {
    if constexpr (std::same_as<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
      return sizeof(T) == sizeof(float) ? FloatText(static_cast<float>(value)) : DoubleText(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::same_as<T, Json>) {
      return value.dump();
    } else {
      return fmt::format("{}", value);
    }
  }
  static std::string FloatText(float value);
  static std::string DoubleText(double value);

  // The category's value (made an empty object when absent or null); null for a bad name.
  static Json* CategoryFor(std::string_view category);
  static const Json* ItemAt(std::string_view category, std::string_view key);
  static void Put(std::string_view category, std::string_view key, Json value);
  static int32_t IntAt(std::string_view category, std::string_view key);
  static int64_t LongAt(std::string_view category, std::string_view key);
  static float FloatAt(std::string_view category, std::string_view key);
  static double DoubleAt(std::string_view category, std::string_view key);
  static bool BoolAt(std::string_view category, std::string_view key);
  static std::string StringAt(std::string_view category, std::string_view key);
  static Json ArrayCopyAt(std::string_view category, std::string_view key);
  static Json JsonAt(std::string_view category, std::string_view key);
  static Vector3 Vector3At(std::string_view category, std::string_view key);
};
