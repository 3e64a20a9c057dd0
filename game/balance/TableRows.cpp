/*
 * Turns the quest, drill-price and rest-time documents into lists of plain rows. The functions
 * without arguments fetch a document through StaticData and pass it to the matching parser; no
 * list is kept here, so each call parses afresh. A parser throws at the first bad field and never
 * returns a partial list.
 */
#include "balance/TableRows.h"

#include "balance/JSONParser.h"
#include "balance/RowReader.h"
#include "balance/StaticData.h"

std::vector<DrillPriceObject> TableRows::DrillPrices() { return ParseDrillPrices(StaticData::getData(FileName::reduceDrillPrice)); }
std::vector<RestTimeObject> TableRows::RestTimes() { return ParseRestTimes(StaticData::getData(FileName::increaseRestTimeEarn)); }
std::vector<QuestStatic> TableRows::Quests() { return ParseQuests(StaticData::getData(FileName::quest)); }

std::vector<DrillPriceObject> TableRows::ParseDrillPrices(const nlohmann::json& doc) {
  const std::string resource = JSONParser::encryptedJsonFileName(FileName::reduceDrillPrice);
  const auto& rows = RowReader::Rows(resource, doc);
  std::vector<DrillPriceObject> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(resource, rows[i], i);
    // The values fill the struct by position, so their order must follow its members; two swapped
    // ints would still compile. Braces also fix the order of the reads, so the leftmost bad field
    // is the one reported.
    out.push_back({r.Int("lv"), r.Int("salePercent"), r.Big("lvUpPrice")});
  }
  return out;
}

std::vector<RestTimeObject> TableRows::ParseRestTimes(const nlohmann::json& doc) {
  const std::string resource = JSONParser::encryptedJsonFileName(FileName::increaseRestTimeEarn);
  const auto& rows = RowReader::Rows(resource, doc);
  std::vector<RestTimeObject> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(resource, rows[i], i);
    out.push_back({r.Int("lv"), r.Int("increasePercent"), r.Int("maxRestTime"), r.Big("lvUpPrice")});
  }
  return out;
}

std::vector<QuestStatic> TableRows::ParseQuests(const nlohmann::json& doc) {
  const std::string resource = JSONParser::encryptedJsonFileName(FileName::quest);
  const auto& rows = RowReader::Rows(resource, doc);
  std::vector<QuestStatic> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    RowReader r(resource, rows[i], i);
    // The third quest must carry num 2, yet an error about it says row 3, because messages count
    // rows from 1.
    QuestStatic q{r.Int("num"), r.Int("needLv"), r.Int("needQuantity"), r.Int("rewardQuantity")};
    // The achievements write a quest back at position num, so it must be the position.
    if (q.num != static_cast<int>(i)) r.Fail("num", "must equal the row's position, counting from 0");
    out.push_back(q);
  }
  return out;
}
