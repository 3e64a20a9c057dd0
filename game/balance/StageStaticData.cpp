/*
 * Builds the stage rows and serves them by stage number, treating a number outside the table as an
 * error. Before MakeData has run, LastStage is 0 and every lookup throws.
 */
#include "balance/StageStaticData.h"

#include "balance/JSONParser.h"
#include "balance/RowReader.h"
#include "balance/StaticData.h"

#include <fmt/format.h>

#include <stdexcept>

std::vector<StageStatic> StageStaticData::ParseRows(const nlohmann::json& doc) {
  const std::string resource = JSONParser::encryptedJsonFileName(FileName::stageData);
  const auto& rows = RowReader::Rows(resource, doc);
  std::vector<StageStatic> out;
  out.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(resource, rows[i], i);
    StageStatic s;
    s.stage = r.Int("stage");
    // The file gives a percentage on top of the base: 50 becomes a multiplier of 1.5, and 0 leaves
    // it at 1.0.
    s.earingUp = r.Double("earingUp") * 0.01 + 1.0;
    s.goldReserve = r.Big("goldReserve");
    out.push_back(std::move(s));
  }
  return out;
}

void StageStaticData::MakeData() { dataList = ParseRows(StaticData::getData(FileName::stageData)); }

StageStatic StageStaticData::GetData(int lv) const {
  if (!HasStage(lv)) throw std::out_of_range(fmt::format("stage {} has no row; the stage table ends at stage {}", lv, LastStage()));
  return dataList[static_cast<size_t>(lv - 1)];
}
