/*
 * Builds the player-level rows and, beside them, the list of experience thresholds; entry i of
 * both lists comes from the same table row. MakeData must run before GetData, and once per object:
 * with 3 rows loaded twice, level 4 would read the first row again.
 */
#include "balance/LvStaticData.h"

#include "balance/JSONParser.h"
#include "balance/RowReader.h"
#include "balance/StaticData.h"

#include <algorithm>
#include <stdexcept>

std::vector<LvStatic> LvStaticData::ParseRows(const nlohmann::json& doc) {
  const std::string resource = JSONParser::encryptedJsonFileName(FileName::lvData);
  const auto& rows = RowReader::Rows(resource, doc);
  std::vector<LvStatic> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(resource, rows[i], i);
    LvStatic l;
    l.lv = r.Int("lv");
    l.rewardGold = r.Big("rewardGold");
    l.rewardFairystone = r.Int("rewardFairystone");
    l.needExp = r.Int("needExp");
    out.push_back(std::move(l));
  }
  return out;
}

void LvStaticData::MakeData() {
  // Parse everything first, so a bad row leaves both lists as they were.
  auto rows = ParseRows(StaticData::getData(FileName::lvData));
  for (auto& row : rows) {
    ExpLv.push_back(row.needExp);
    dataLists.push_back(std::move(row));
  }
}

LvStatic LvStaticData::GetData(int lv) const {
  if (dataLists.empty()) throw std::logic_error("the level table is read before LvStaticData::MakeData");
  // The subtraction is done in 64 bits, so the smallest int cannot overflow before it is clamped
  // to position 0.
  int64_t pos = std::clamp<int64_t>(int64_t{lv} - 1, 0, static_cast<int64_t>(dataLists.size()) - 1);
  return dataLists[static_cast<size_t>(pos)];
}
