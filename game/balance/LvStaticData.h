#pragma once
// The player-level table, looked up by position (row L - 1 for level L), clamped at both
// ends. ExpLv holds every row's needExp in row order: the experience curve.
#include "balance/LvStatic.h"
#include "engine/core/Current.h"

#include <nlohmann/json.hpp>

#include <vector>

class LvStaticData : public engine::Current<LvStaticData> {
 public:
  std::vector<LvStatic> dataLists;
  std::vector<int> ExpLv;

  // Appends the table's rows to both lists (it does not clear them).
  void MakeData();
  LvStatic GetData(int lv) const;

  static std::vector<LvStatic> ParseRows(const nlohmann::json& doc);
};
