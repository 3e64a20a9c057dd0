/*
 * Reads, deciphers and parses the table resources and holds the documents in one static cache. A
 * request through getStaticData fills the cache if it is null, which loads the tables in enum
 * order. Failures on the way become StaticDataError, so callers have one type to handle.
 */
#include "balance/JSONParser.h"

#include "balance/StaticDataError.h"
#include "persistence/AES.h"
#include "persistence/FileSystem.h"

#include <fmt/format.h>

std::string JSONParser::encryptedJsonFileName(FileName name) { return encryptedJsonFileName(ToString(name)); }
std::string JSONParser::encryptedJsonFileName(std::string_view name) { return fmt::format("JSON_{0}", name); }
std::string JSONParser::encrypedBalanceFileName(BalanceFile name) { return encrypedBalanceFileName(ToString(name)); }
std::string JSONParser::encrypedBalanceFileName(std::string_view name) { return fmt::format("BAL_{0}", name); }

nlohmann::json JSONParser::GetJSONData(FileName name) {
  const std::string resource = encryptedJsonFileName(name);
  std::string text;
  try {
    text = FileSystem::ReadResourceEncryptTextFile(resource);
  } catch (const AES::NotBase64&) {
    throw StaticDataError(resource, "does not decipher (the resource is not cipher text)");
  } catch (const AES::BadKey&) {
    throw StaticDataError(resource, "cannot be deciphered: the key setting AES.aesKey is not 16, 24 or 32 bytes long");
  } catch (const std::runtime_error&) {
    // Any other runtime_error from the read is reported as a missing file, with the path that was
    // tried.
    throw StaticDataError(resource, fmt::format("is missing ({})", FileSystem::ResourcePath(resource).string()));
  }
  // Deciphering can also fail without throwing, by returning this marker; it must be stopped
  // before the parser takes it for table text.
  if (text == AES::_error) throw StaticDataError(resource, "does not decipher with the key setting AES.aesKey");
  return ParseDocument(resource, text);
}

nlohmann::json JSONParser::ParseDocument(std::string_view resource, std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The byte position is enough to find the fault; the parser's own text may quote the table.
    throw StaticDataError(resource, fmt::format("is not JSON (syntax error at byte {})", e.byte));
  }
}

void JSONParser::SetJSONDatas() {
  // Filled aside and moved in last: if the third table throws, jsonDatas is still null and the
  // next request starts again from the first.
  nlohmann::json loaded = nlohmann::json::array();
  for (int i = 0; i < kFileNameCount; ++i) loaded.push_back(GetJSONData(static_cast<FileName>(i)));
  jsonDatas = std::move(loaded);
}

const nlohmann::json& JSONParser::getStaticData(FileName filename) {
  if (jsonDatas.is_null()) SetJSONDatas();
  // The reference points into the cache, so it must not be kept across Reset or another
  // SetJSONDatas.
  return jsonDatas.at(static_cast<size_t>(filename));
}

void JSONParser::Reset() { jsonDatas = nullptr; }
