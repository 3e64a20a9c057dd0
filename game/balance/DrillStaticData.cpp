/*
 * Builds the drill rows from their JSON document and serves them by level. MakeData must run
 * before the first lookup; it swaps in the new list only after every row has parsed, so a bad row
 * leaves the earlier list in place.
 */
#include "balance/DrillStaticData.h"

#include "balance/JSONParser.h"
#include "balance/RowReader.h"
#include "balance/StaticData.h"
#include "persistence/AES.h"

#include <algorithm>
#include <stdexcept>

std::vector<DrillStatic> DrillStaticData::ParseRows(const nlohmann::json& doc) {
  const std::string resource = JSONParser::encryptedJsonFileName(FileName::drillData);
  const auto& rows = RowReader::Rows(resource, doc);
  const std::string key = AES::aesKey();
  std::vector<DrillStatic> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(resource, rows[i], i);
    DrillStatic d;
    d.lv = r.Int("lv");
    // Digits checks the text before it is enciphered, so a malformed amount fails here, with its
    // row and field named, and not at some later read.
    d.purchasePrice = AES::Encrypt(r.Digits("purchasePrice"), key);
    d.earning = AES::Encrypt(r.Digits("earning"), key);
    d.gemPrice = AES::Encrypt(r.Digits("gemPrice"), key);
    d.boxMin = r.Int("boxOpenMin");
    d.boxMax = r.Int("boxOpenMax");
    d.exp = r.Int("exp");
    out.push_back(std::move(d));
  }
  return out;
}

void DrillStaticData::MakeData() { drillDatas = ParseRows(StaticData::getData(FileName::drillData)); }

// With 60 rows, level 0 gives position 0, while levels 60 and 61 both give position 59.
DrillStatic DrillStaticData::GetDrillData(int lv) const {
  if (drillDatas.empty()) throw std::logic_error("the drill table is read before DrillStaticData::MakeData");
  // 64-bit, so the extreme ints clamp instead of overflowing.
  int64_t pos = std::clamp<int64_t>(int64_t{lv} - 1, 0, static_cast<int64_t>(drillDatas.size()) - 1);
  return drillDatas[static_cast<size_t>(pos)];
}

int DrillStaticData::GetExp(int lv) const { return GetDrillData(lv).exp; }
