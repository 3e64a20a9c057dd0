#pragma once
// A value bound to one key of the save store: read once at construction (the absent value
// when the key was never written), every write copied into the store at once. No events, no
// disk access. VxInt, VxLong, VxFloat, VxDouble, VxBool and VxString are its instances.
#include "values/StoreKey.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The store dictionary of a value type (defined in StoredValue.cpp for the types above).
template <class T>
struct StoreSlot {
  static T Read(std::string_view key);
  static void Write(std::string_view key, const T& value);
};

template <class T>
class StoredValue {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit StoredValue(const P&... parts) : StoredValue(StoreKey::Of(parts...)) {}
  explicit StoredValue(StoreKey key) : _key(std::move(key.text)), _val(StoreSlot<T>::Read(_key)) {}

  const T& val() const { return _val; }
  // Every write goes to the store, also when the value did not change.
  void val(T value) {
    _val = std::move(value);
    StoreSlot<T>::Write(_key, _val);
  }
  const std::string& key() const { return _key; }

 private:
  std::string _key;
  T _val;
};
