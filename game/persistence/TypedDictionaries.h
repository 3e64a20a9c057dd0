#pragma once
// Seven typed dictionaries from a flat key to a value, and the typed access to them that both
// the save store (its record, BinaryData) and the JSON store offer: absent keys read as no
// text, 0 or false; writing no text removes the entry. Member order is the order on disk.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct TypedDictionaries {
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
  // Records as JSON texts: the JSON store's GetData and SetData; the save store only carries it.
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

  std::optional<std::string> GetString(std::string_view key) const { return Find(_stringVal, key); }
  int32_t GetInt(std::string_view key) const { return Lookup(_intVal, key, int32_t{0}); }
  int64_t GetLong(std::string_view key) const { return Lookup(_longVal, key, int64_t{0}); }
  float GetFloat(std::string_view key) const { return Lookup(_floatVal, key, 0.0f); }
  double GetDouble(std::string_view key) const { return Lookup(_doubleVal, key, 0.0); }
  bool GetBool(std::string_view key) const { return Lookup(_boolVal, key, false); }

  void SetString(std::string_view key, std::optional<std::string_view> value) {
    if (!value) {
      if (auto it = _stringVal.find(key); it != _stringVal.end()) _stringVal.erase(it);
      return;
    }
    auto it = _stringVal.find(key);
    if (it == _stringVal.end()) {
      _stringVal.emplace(std::string(key), std::string(*value));
    } else {
      it->second.assign(value->data(), value->size());
    }
  }
  void SetInt(std::string_view key, int32_t value) { Store(_intVal, key, value); }
  void SetLong(std::string_view key, int64_t value) { Store(_longVal, key, value); }
  void SetFloat(std::string_view key, float value) { Store(_floatVal, key, value); }
  void SetDouble(std::string_view key, double value) { Store(_doubleVal, key, value); }
  void SetBool(std::string_view key, bool value) { Store(_boolVal, key, value); }

  // The stored value, or none: for readers that tell an absent key from a stored 0 or false.
  template <class T>
  static std::optional<T> Find(const Dictionary<T>& dict, std::string_view key) {
    auto it = dict.find(key);
    if (it == dict.end()) return std::nullopt;
    return it->second;
  }
  template <class T>
  static T Lookup(const Dictionary<T>& dict, std::string_view key, T absent) {
    return Find(dict, key).value_or(std::move(absent));
  }
  template <class T>
  static void Store(Dictionary<T>& dict, std::string_view key, T value) {
    auto it = dict.find(key);
    if (it == dict.end()) {
      dict.emplace(std::string(key), std::move(value));
    } else {
      it->second = std::move(value);
    }
  }

  void Clear() { *this = TypedDictionaries{}; }

  // Floats compare by bits so that NaN and -0 count as the values they are.
  bool operator==(const TypedDictionaries& o) const;
};

// The typed access of a store, over the dictionaries it keeps (Store::dictionaries()).
template <class Store>
class TypedDictionaryAccess {
 public:
  std::optional<std::string> GetString(std::string_view key) const { return Read().GetString(key); }
  int32_t GetInt(std::string_view key) const { return Read().GetInt(key); }
  int64_t GetLong(std::string_view key) const { return Read().GetLong(key); }
  float GetFloat(std::string_view key) const { return Read().GetFloat(key); }
  double GetDouble(std::string_view key) const { return Read().GetDouble(key); }
  bool GetBool(std::string_view key) const { return Read().GetBool(key); }
  // Memory only, until the store saves.
  void SetString(std::string_view key, std::optional<std::string_view> value) { Write().SetString(key, value); }
  void SetInt(std::string_view key, int32_t value) { Write().SetInt(key, value); }
  void SetLong(std::string_view key, int64_t value) { Write().SetLong(key, value); }
  void SetFloat(std::string_view key, float value) { Write().SetFloat(key, value); }
  void SetDouble(std::string_view key, double value) { Write().SetDouble(key, value); }
  void SetBool(std::string_view key, bool value) { Write().SetBool(key, value); }

 private:
  const TypedDictionaries& Read() const { return static_cast<const Store&>(*this).dictionaries(); }
  TypedDictionaries& Write() { return static_cast<Store&>(*this).dictionaries(); }
};
