#pragma once
// The stage table, looked up by stage number (row s - 1 for stage s), without clamping.
// The last row is a stage that never ends: the stage data must not advance past
// LastStage() (see assets/tables/README.md).
#include "balance/StageStatic.h"
#include "engine/core/Current.h"

#include <nlohmann/json.hpp>

#include <vector>

class StageStaticData : public engine::Current<StageStaticData> {
 public:
  std::vector<StageStatic> dataList;

  void MakeData();
  // Throws std::out_of_range for a stage number that has no row.
  StageStatic GetData(int lv) const;

  int LastStage() const { return static_cast<int>(dataList.size()); }
  bool HasStage(int stage) const { return stage >= 1 && stage <= LastStage(); }

  static std::vector<StageStatic> ParseRows(const nlohmann::json& doc);
};
