#pragma once
// Anti-tamper storage of a protected byte string (big integers, texts): the scheme of
// MaskedWord, with each copy XORed with a key stream from its own fresh seed and a keyed
// 64-bit hash as the check.
#include <cstdint>
#include <string>
#include <string_view>

class MaskedBytes {
 public:
  explicit MaskedBytes(std::string_view bytes = {});

  void Set(std::string_view bytes);
  // The bytes; *tampered is set when the storage had been edited (the last good bytes are
  // returned then).
  std::string Get(bool* tampered) const;

 private:
  friend struct ProtectedStorageAccess;  // tests edit the storage through it
  static void Apply(std::string& bytes, uint64_t seed);
  uint64_t Hash(std::string_view bytes) const;

  uint64_t key_;
  mutable uint64_t seed_ = 0, goodSeed_ = 0, check_ = 0;
  mutable std::string masked_, goodMasked_;
};
