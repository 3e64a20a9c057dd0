#pragma once
// A protected 64-bit integer bound to a key of the save store's long integers; masked like
// VxSecureInt. Every write stores the value, then raises DataChangeEvent with it.
#include "engine/core/Event.h"
#include "values/MaskedWord.h"
#include "values/StoreKey.h"

#include <cstdint>
#include <string>

class VxSecureLong {
 public:
  template <KeyPart... P>
    requires(sizeof...(P) > 0)
  explicit VxSecureLong(const P&... parts) : VxSecureLong(StoreKey::Of(parts...)) {}
  explicit VxSecureLong(StoreKey key);

  int64_t val() const;
  void val(int64_t value);
  // Negative amounts subtract; the sum stops at the 64-bit limits.
  void AddValue(int64_t amount);
  const std::string& key() const { return _key; }

  engine::Event<int64_t> DataChangeEvent;

 private:
  friend struct ProtectedStorageAccess;
  std::string _key;
  MaskedWord _val;
};
