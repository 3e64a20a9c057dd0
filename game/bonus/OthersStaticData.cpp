/*
 * Loads two per-level tables and looks rows up by level; before MakeData has run, both getters log
 * an error and return a default row.
 */
#include "bonus/OthersStaticData.h"

#include "balance/TableRows.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace {

template <class Row>
Row RowAt(const std::vector<Row>& rows, int lv, const char* table) {
  if (rows.empty()) {
    engine::log::Error("the {0} table has no rows", table);
    return Row{};
  }
  // The empty case has returned, so last is at least 0, as clamp needs. With 11 rows, level 12
  // reads row 10 and level -1 reads row 0.
  const int last = static_cast<int>(rows.size()) - 1;
  const int at = std::clamp(lv, 0, last);
  if (at != lv) engine::log::Warning("the {0} table has no row for upgrade level {1}; row {2} is used", table, lv, at);
  return rows[static_cast<size_t>(at)];
}

}  // namespace

void OthersStaticData::MakeData() {
  drillPriceObjects = TableRows::DrillPrices();
  restTimeObjects = TableRows::RestTimes();
  // Set last, so a throw from either load leaves it unchanged.
  DataReady = true;
}

DrillPriceObject OthersStaticData::getDrillObject(int lv) const { return RowAt(drillPriceObjects, lv, "reduceDrillPrice"); }

RestTimeObject OthersStaticData::GetRestTimeObject(int lv) const { return RowAt(restTimeObjects, lv, "increaseRestTimeEarn"); }
