// libFuzzer harness for the loaders of table data: the balance table documents and their
// row readers, the string tables and their lookups, the deciphering step, and the build-time
// checker. Every outcome but a named error or a result is a finding.
#include "TableChecker.h"
#include "balance/DrillStaticData.h"
#include "balance/JSONParser.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "balance/StaticDataError.h"
#include "balance/TableRows.h"
#include "engine/core/Settings.h"
#include "persistence/AES.h"
#include "text/StringTableError.h"
#include "text/TextParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr const char* kKey = "Fuzz-Key-0123456789-abcdefghijkl";

template <class F>
void Expect(F&& f) {
  try {
    f();
  } catch (const StaticDataError&) {
  } catch (const StringTableError&) {
  } catch (const TableError&) {
  }
}

void Rows(const nlohmann::json& doc) {
  Expect([&] { (void)DrillStaticData::ParseRows(doc); });
  Expect([&] { (void)StageStaticData::ParseRows(doc); });
  Expect([&] { (void)LvStaticData::ParseRows(doc); });
  Expect([&] { (void)TableRows::ParseQuests(doc); });
  Expect([&] { (void)TableRows::ParseDrillPrices(doc); });
  Expect([&] { (void)TableRows::ParseRestTimes(doc); });
}

void Strings(std::string_view text) {
  Expect([&] {
    auto doc = TextParser::ParseTable("Strings_defaults", text);
    TextParser::jsonDatas = nlohmann::json::array({doc, doc});
    for (const auto& item : doc.items()) {
      (void)TextParser::GetStr(StringFileName::defaults, item.key(), "en");
      (void)TextParser::GetStr(StringFileName::drillName, item.key(), "kr");
    }
    (void)TextParser::GetStr(StringFileName::defaults, "yes", "en");
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Settings::Get().Set("AES.aesKey", kKey);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // As a deciphered table.
  Expect([&] { Rows(JSONParser::ParseDocument("JSON_fuzz", text)); });
  Strings(text);
  // As a resource file, through the cipher.
  try {
    std::string plain = AES::Decrypt(text, kKey);
    if (plain != AES::_error) Expect([&] { Rows(JSONParser::ParseDocument("JSON_fuzz", plain)); });
  } catch (const AES::NotBase64&) {
  }
  // As a table source at build time.
  for (int i = 0; i < kFileNameCount; ++i) Expect([&] { (void)TableChecker::CheckTable(static_cast<FileName>(i), "fuzz.json", text); });
  Expect([&] { (void)TableChecker::CheckStrings(StringFileName::defaults, "fuzz.json", text); });
  Expect([&] { (void)TableChecker::CheckStrings(StringFileName::drillName, "fuzz.json", text); });
  return 0;
}
