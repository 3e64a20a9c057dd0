/*
 * Hands out table documents from a cache of its own, copied from JSONParser's. getData goes
 * through StaticDatas, which fills the cache while it is empty and so makes JSONParser load the
 * files if it has not yet done so.
 */
#include "balance/StaticData.h"

#include "balance/JSONParser.h"
#include "balance/StaticDataError.h"
#include "persistence/AES.h"
#include "persistence/FileSystem.h"

const nlohmann::json& StaticData::StaticDatas() {
  if (staticDatas_.empty()) setStaticDatas();
  return staticDatas_;
}

void StaticData::setStaticDatas() {
  nlohmann::json filled = nlohmann::json::array();
  for (int i = 0; i < kFileNameCount; ++i) filled.push_back(JSONParser::getStaticData(static_cast<FileName>(i)));
  staticDatas_ = std::move(filled);
}

const nlohmann::json& StaticData::getData(FileName name) { return StaticDatas().at(static_cast<size_t>(name)); }

std::string StaticData::getBalanceData(BalanceFile file) {
  const std::string resource = JSONParser::encrypedBalanceFileName(file);
  try {
    std::string text = FileSystem::ReadResourceEncryptTextFile(resource);
    if (text == AES::_error) throw StaticDataError(resource, "does not decipher with the key setting AES.aesKey");
    return text;
  } catch (const AES::NotBase64&) {
    throw StaticDataError(resource, "does not decipher (the resource is not cipher text)");
  } catch (const AES::BadKey&) {
    throw StaticDataError(resource, "cannot be deciphered: the key setting AES.aesKey is not 16, 24 or 32 bytes long");
  } catch (const StaticDataError&) {
    // The error thrown inside the try is itself a runtime_error; without this clause the next one
    // would catch it and report the resource as missing.
    throw;
  } catch (const std::runtime_error&) {
    throw StaticDataError(resource, "is missing");
  }
}

void StaticData::Reset() {
  staticDatas_ = nlohmann::json::array();
  // Clearing only the cache above would refill it from JSONParser's old documents.
  JSONParser::Reset();
}
