#pragma once
// A list whose elements live, as texts, in the JSON array at (category, key) of the category
// document store (SaveData): read once at construction, and every change made to both at
// once. The store reaches the disk on its own schedule. Make it after the store has loaded.
#include "engine/core/Log.h"
#include "persistence/SaveData.h"
#include "values/ElementText.h"
#include "values/StoreKey.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

template <class T>
class VxList {
 public:
  template <KeyPart... P>
  VxList(size_t capacity, std::string_view category_, const P&... parts)
      : category(category_), keys{fmt::format("{}", parts)...}, key(StoreKey::Of(parts...).text) {
    if (!SaveData::current || !SaveData::current->dataReady) {
      engine::log::Warning("VxList {0}{1} is made before the document store has loaded", category, key);
    }
    _listData.reserve(capacity);
    const SaveData::Json stored = SaveData::getArray(category, key);
    for (size_t i = 0; i < stored.size(); ++i) _listData.push_back(Element(i, SaveData::TextOf(stored[i])));
  }

  const std::string category;
  const std::vector<std::string> keys;
  const std::string key;

  size_t Count() const { return _listData.size(); }
  // Throws std::out_of_range for an index past the end, as every indexed call here.
  typename std::vector<T>::const_reference Item(size_t index) const { return _listData.at(index); }
  typename std::vector<T>::const_reference operator[](size_t index) const { return Item(index); }
  const std::vector<T>& items() const { return _listData; }

  void Item(size_t index, const T& value) {
    _listData.at(index) = value;
    if (SaveData::Json* stored = Stored()) {
      if (index < stored->size()) (*stored)[index] = GetObjectToJson(value);
    }
  }
  void Add(const T& value) {
    _listData.push_back(value);
    if (SaveData::Json* stored = Stored()) stored->push_back(GetObjectToJson(value));
  }
  void RemoveAt(size_t index) {
    if (index >= _listData.size()) Item(index);  // throws
    _listData.erase(_listData.begin() + static_cast<std::ptrdiff_t>(index));
    if (SaveData::Json* stored = Stored()) {
      if (index < stored->size()) stored->erase(index);
    }
  }
  // Removes the first element equal to the value, here and in the store; false when there is none.
  bool Remove(const T& value) {
    auto it = std::find(_listData.begin(), _listData.end(), value);
    if (it == _listData.end()) return false;
    RemoveAt(static_cast<size_t>(it - _listData.begin()));
    return true;
  }

  static T GetObjectFromJson(std::string_view text) { return ElementText<T>::FromText(text).value_or(T{}); }
  static std::string GetObjectToJson(const T& value) { return ElementText<T>::ToText(value); }

 private:
  SaveData::Json* Stored() const { return SaveData::ArrayAt(category, key); }
  T Element(size_t i, const std::string& text) const {
    auto v = ElementText<T>::FromText(text);
    if (!v) engine::log::Warning("VxList {0}{1}: element {2} \"{3}\" does not read; it is the default", category, key, i, text);
    return v.value_or(T{});
  }

  std::vector<T> _listData;
};
