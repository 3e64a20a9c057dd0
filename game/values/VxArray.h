#pragma once
// An array of fixed length whose elements live, as texts, in the JSON array at (category, key)
// of the category document store (SaveData). The stored array is padded with "null" texts up
// to the length; an element stored as "null" stays at its default. Every write goes to both at
// once. Make it after the store has loaded.
#include "engine/core/Log.h"
#include "persistence/SaveData.h"
#include "values/ElementText.h"
#include "values/StoreKey.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class VxArray {
 public:
  static constexpr std::string_view strNull = "null";

  template <KeyPart... P>
  VxArray(size_t length, std::string_view category_, const P&... parts)
      : category(category_), keys{fmt::format("{}", parts)...}, key(StoreKey::Of(parts...).text), _listData(length) {
    if (!SaveData::current || !SaveData::current->dataReady) {
      engine::log::Warning("VxArray {0}{1} is made before the document store has loaded", category, key);
    }
    SaveData::Json* stored = SaveData::ArrayAt(category, key);
    if (!stored) return;
    for (size_t i = 0; i < length; ++i) {
      if (stored->size() < i + 1) stored->push_back(strNull);
      const auto& e = (*stored)[i];
      if (e.is_null() || (e.is_string() && e.template get_ref<const std::string&>() == strNull)) continue;
      std::string text = SaveData::TextOf(e);
      auto v = ElementText<T>::FromText(text);
      if (!v) {
        engine::log::Warning("VxArray {0}{1}: element {2} \"{3}\" does not read; it is the default", category, key, i, text);
        continue;
      }
      _listData[i] = std::move(*v);
    }
  }

  const std::string category;
  const std::vector<std::string> keys;
  const std::string key;

  size_t Length() const { return _listData.size(); }
  // Throws std::out_of_range for an index past the end.
  typename std::vector<T>::const_reference Item(size_t index) const { return _listData.at(index); }
  typename std::vector<T>::const_reference operator[](size_t index) const { return Item(index); }

  void Item(size_t index, const T& value) {
    _listData.at(index) = value;
    if (SaveData::Json* stored = SaveData::ArrayAt(category, key)) {
      // The document may have been replaced since (a restore): pad it again.
      while (stored->size() <= index) stored->push_back(strNull);
      (*stored)[index] = GetObjectToJson(value);
    }
  }

  static T GetObjectFromJson(std::string_view text) { return ElementText<T>::FromText(text).value_or(T{}); }
  static std::string GetObjectToJson(const T& value) { return ElementText<T>::ToText(value); }

 private:
  std::vector<T> _listData;
};
