#pragma once
// Row readers for the tables whose components come later: the two upgrade tables and the
// quest table. Rows stay in file order; callers look them up by position.
#include "balance/DrillPriceObject.h"
#include "balance/QuestStatic.h"
#include "balance/RestTimeObject.h"

#include <nlohmann/json.hpp>

#include <vector>

class TableRows {
 public:
  static std::vector<DrillPriceObject> DrillPrices();
  static std::vector<RestTimeObject> RestTimes();
  static std::vector<QuestStatic> Quests();

  static std::vector<DrillPriceObject> ParseDrillPrices(const nlohmann::json& doc);
  static std::vector<RestTimeObject> ParseRestTimes(const nlohmann::json& doc);
  static std::vector<QuestStatic> ParseQuests(const nlohmann::json& doc);
};
