/*
 * Connects each StoredValue type to the matching typed getter and setter of the bound save store.
 * A StoredValue reads its slot once, during construction, so a later change in the store does not
 * reach an existing holder. The generic StoreSlot only declares Read and Write, so a further value
 * type needs its own pair of specializations.
 */
#include "values/StoredValue.h"

#include "persistence/DataSaveBinary.h"

#include <cstdint>

// Bound() is asked again on each access, so no slot keeps a reference to a store.
template <>
int32_t StoreSlot<int32_t>::Read(std::string_view key) { return DataSaveBinary::Bound().GetInt(key); }
template <>
void StoreSlot<int32_t>::Write(std::string_view key, const int32_t& value) { DataSaveBinary::Bound().SetInt(key, value); }

template <>
int64_t StoreSlot<int64_t>::Read(std::string_view key) { return DataSaveBinary::Bound().GetLong(key); }
template <>
void StoreSlot<int64_t>::Write(std::string_view key, const int64_t& value) { DataSaveBinary::Bound().SetLong(key, value); }

template <>
float StoreSlot<float>::Read(std::string_view key) { return DataSaveBinary::Bound().GetFloat(key); }
template <>
void StoreSlot<float>::Write(std::string_view key, const float& value) { DataSaveBinary::Bound().SetFloat(key, value); }

template <>
double StoreSlot<double>::Read(std::string_view key) { return DataSaveBinary::Bound().GetDouble(key); }
template <>
void StoreSlot<double>::Write(std::string_view key, const double& value) { DataSaveBinary::Bound().SetDouble(key, value); }

template <>
bool StoreSlot<bool>::Read(std::string_view key) { return DataSaveBinary::Bound().GetBool(key); }
template <>
void StoreSlot<bool>::Write(std::string_view key, const bool& value) { DataSaveBinary::Bound().SetBool(key, value); }

// No text removes the store entry, which reads back as no text (not the empty text).
template <>
std::optional<std::string> StoreSlot<std::optional<std::string>>::Read(std::string_view key) { return DataSaveBinary::Bound().GetString(key); }
template <>
void StoreSlot<std::optional<std::string>>::Write(std::string_view key, const std::optional<std::string>& value) {
  // The text is passed as a view, without a copy made here. The explicit optional type gives both
  // branches a common type, and keeps an empty text distinct from no text.
  DataSaveBinary::Bound().SetString(key, value ? std::optional<std::string_view>(*value) : std::nullopt);
}
