#pragma once
// A protected 32-bit integer bound to a key of the save store's integers. The value is kept
// masked against memory editors (MaskedWord). Every write stores the value, then raises
// DataChangeEvent with the new value; AddValue then also raises AddEvent with the amount.
#include "engine/core/Event.h"
#include "values/MaskedWord.h"
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxSecureInt {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxSecureInt(const P&... parts) : VxSecureInt(StoreKey::Of(parts...)) {}
  explicit VxSecureInt(StoreKey key);

  int32_t val() const;
  // Raises DataChangeEvent even when the value is unchanged.
  void val(int32_t value);
  // Negative amounts subtract. The sum stops at the 32-bit limits instead of wrapping round.
  void AddValue(int32_t amount);
  const std::string& key() const { return _key; }

  engine::Event<int32_t> DataChangeEvent;
  engine::Event<int32_t> AddEvent;

 private:
  friend struct ProtectedStorageAccess;
  void Write(int32_t value);
  std::string _key;
  MaskedWord _val;
};
