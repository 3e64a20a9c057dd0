#pragma once
// Reads the enciphered balance table resources ("JSON_<name>") and keeps every parsed
// document for the whole run. The first request loads all tables at once; a table that is
// missing, does not decipher or is not JSON throws StaticDataError naming the resource.
#include "balance/FileName.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

class JSONParser {
 public:
  // Element i is the document of the table with FileName value i; null until first use.
  static inline nlohmann::json jsonDatas;

  static std::string encryptedJsonFileName(FileName name);
  static std::string encryptedJsonFileName(std::string_view name);
  static std::string encrypedBalanceFileName(BalanceFile name);
  static std::string encrypedBalanceFileName(std::string_view name);

  // Reads, deciphers and parses one table resource.
  static nlohmann::json GetJSONData(FileName name);
  // Parses a deciphered resource text; throws StaticDataError naming the resource.
  static nlohmann::json ParseDocument(std::string_view resource, std::string_view text);

  // Loads every table in FileName order. The cache is replaced only when all of them load.
  static void SetJSONDatas();
  static const nlohmann::json& getStaticData(FileName filename);

  // Forgets the cache, so the next request reads the files again (tests, benchmarks).
  static void Reset();
};
