#pragma once
// One row of the drill table. The three amounts are kept enciphered (text cipher) so the
// plain digits never sit in memory; every read deciphers them.
#include "values/BigInt.h"

#include <string>

struct DrillStatic {
  int lv = 0;
  std::string purchasePrice;  // enciphered decimal text
  std::string earning;        // enciphered decimal text
  std::string gemPrice;       // enciphered decimal text
  int boxMin = 0;
  int boxMax = 0;
  int exp = 0;

  BigInt GetPurchasePrice() const;
  BigInt GetEarning() const;
  BigInt GetGemPrice() const;
  // The fairystone price as the shop reads it: an int (the nearest bound if it is larger).
  int GetGemPriceInt() const;
};
