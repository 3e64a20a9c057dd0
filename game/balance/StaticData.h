#pragma once
// The single entry point through which the table components read their documents. Its cache
// mirrors JSONParser's; the first getData of a run loads all seven tables.
#include "balance/FileName.h"

#include <nlohmann/json.hpp>

#include <string>

class StaticData {
 public:
  // Fills the cache on first use.
  static const nlohmann::json& StaticDatas();
  static void setStaticDatas();
  static const nlohmann::json& getData(FileName name);
  // The deciphered text of "BAL_<name>"; no such file ships yet.
  static std::string getBalanceData(BalanceFile file);

  // Forgets both caches (tests, benchmarks).
  static void Reset();

 private:
  static inline nlohmann::json staticDatas_ = nlohmann::json::array();
};
