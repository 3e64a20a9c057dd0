/*
 * Turns the enciphered amounts of a drill row back into numbers on each read, with the key setting
 * in force at that moment, and narrows the gem price to an int for callers that need one.
 */
#include "balance/DrillStatic.h"

#include "balance/StaticDataError.h"
#include "persistence/AES.h"

#include <limits>

namespace {

BigInt Decipher(const std::string& cipher, int lv, const char* field) {
  std::string plain = AES::Decrypt(cipher, AES::aesKey());
  auto value = BigInt::Parse(plain);
  // Only a key changed after the table was made can bring us here.
  if (!value) throw StaticDataError("JSON_drillData", "level " + std::to_string(lv) + ": " + field + " no longer deciphers");
  return *value;
}

}  // namespace

BigInt DrillStatic::GetPurchasePrice() const { return Decipher(purchasePrice, lv, "purchasePrice"); }
BigInt DrillStatic::GetEarning() const { return Decipher(earning, lv, "earning"); }
BigInt DrillStatic::GetGemPrice() const { return Decipher(gemPrice, lv, "gemPrice"); }

int DrillStatic::GetGemPriceInt() const {
  // A price of 3000000000 fits 64 bits but not an int, so it comes out as 2147483647.
  int64_t v = GetGemPrice().ToInt64Saturated();
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
