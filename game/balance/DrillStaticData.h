#pragma once
// The drill table: one row per drill level, looked up by position (row L - 1 for level L),
// clamped into the table at both ends.
#include "balance/DrillStatic.h"
#include "engine/core/Current.h"

#include <nlohmann/json.hpp>

#include <vector>

class DrillStaticData : public engine::Current<DrillStaticData> {
 public:
  std::vector<DrillStatic> drillDatas;

  // Reads the drill table (loading all tables on the first call of the run).
  void MakeData();
  // Level 0 or below gives the first row, a level beyond the table the last one.
  DrillStatic GetDrillData(int lv) const;
  int GetExp(int lv) const;

  // The rows of a drill table document; throws StaticDataError naming row and field.
  static std::vector<DrillStatic> ParseRows(const nlohmann::json& doc);
};
