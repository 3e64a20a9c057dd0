/*
 * Keeps a byte string as two XOR-masked copies plus a keyed hash of the plain bytes. A read
 * decodes both copies and, on any disagreement, picks one and stores it again under fresh seeds.
 */
#include "values/MaskedBytes.h"

#include "values/MaskedWord.h"

#include <cstring>

MaskedBytes::MaskedBytes(std::string_view bytes) : key_(MaskedWord::Random()) { Set(bytes); }

void MaskedBytes::Apply(std::string& bytes, uint64_t seed) {
  uint64_t stream = seed;
  for (size_t i = 0; i < bytes.size(); i += 8) {
    stream += 0x9e3779b97f4a7c15ull;
    uint64_t k = MaskedWord::Mix(stream);
    size_t n = std::min<size_t>(8, bytes.size() - i);
    // XOR undoes itself, so one routine with the same seed both masks and unmasks; 10 bytes use
    // all of the first key word and two bytes of the second.
    for (size_t j = 0; j < n; ++j) bytes[i + j] = static_cast<char>(static_cast<uint8_t>(bytes[i + j]) ^ static_cast<uint8_t>(k >> (8 * j)));
  }
}

uint64_t MaskedBytes::Hash(std::string_view bytes) const {
  // Mixing in the length tells apart texts that differ only in trailing zero bytes, as the last
  // chunk is zero-padded.
  uint64_t h = MaskedWord::Mix(key_ ^ bytes.size());
  for (size_t i = 0; i < bytes.size(); i += 8) {
    uint64_t chunk = 0;
    std::memcpy(&chunk, bytes.data() + i, std::min<size_t>(8, bytes.size() - i));
    h = MaskedWord::Mix(h ^ chunk) + 0x9e3779b97f4a7c15ull;
  }
  return h;
}

void MaskedBytes::Set(std::string_view bytes) {
  seed_ = MaskedWord::Random();
  goodSeed_ = MaskedWord::Random();
  masked_.assign(bytes.data(), bytes.size());
  Apply(masked_, seed_);
  goodMasked_.assign(bytes.data(), bytes.size());
  Apply(goodMasked_, goodSeed_);
  check_ = Hash(bytes);
}

std::string MaskedBytes::Get(bool* tampered) const {
  std::string a = masked_;
  Apply(a, seed_);
  std::string b = goodMasked_;
  Apply(b, goodSeed_);
  const bool aHolds = Hash(a) == check_;
  if (aHolds && a == b) {
    if (tampered) *tampered = false;
    return a;
  }
  const bool bHolds = Hash(b) == check_;
  // The second copy wins if its hash matches, then the first; if neither matches, the second is
  // kept and Set makes a new check from it.
  std::string good = bHolds ? std::move(b) : (aHolds ? std::move(a) : std::move(b));
  const_cast<MaskedBytes*>(this)->Set(good);
  if (tampered) *tampered = true;
  return good;
}
