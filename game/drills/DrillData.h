#pragma once
// The drill inventory: fifteen records, one per drill the player can own, and the highest
// drill level ever reached (whose rise drives the shop and the milestone panel).
#include "drills/DrillDataObject.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "values/VxInt.h"
#include "values/VxSecureInt.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class DrillData : public engine::Current<DrillData> {
 public:
  static constexpr std::string_view category = "drill";

  std::vector<std::unique_ptr<DrillDataObject>> dataObjects;
  std::vector<DrillDataObjectSort> dataSortObjects;
  std::optional<VxInt> dataMadeCount;
  std::optional<VxSecureInt> maxDrillLv;
  bool eventAdded = false;

  void MakeData();
  // The first record in record order that holds no drill, or null when all fifteen are in use.
  DrillDataObject* GetEmptyData();
  // Records live in place, so a changed record is already stored; kept for the callers' sake.
  void DataChange(DrillDataObject*) {}
  // Renumbers the cells of every drill on the board by descending level (equal levels keep
  // record order): the highest levels take the lowest cells.
  void SortingDataObject();
  void CopyDataSortObject();
  // The handler of maxDrillLv's change: raises maxDrillLvUpEvent with the new highest level.
  void MaxDrillLvChangeEvent(int val);
  // A new highest drill level. scene/ wires the next-level gauge, the quick-buy strip and the
  // new-highest-drill panel to it, in that order.
  engine::Event<int> maxDrillLvUpEvent;

  // Holds every loaded record to what the game can reach (see the .cpp).
  void RepairRecords();

  // The highest level, 0 before the inventory is made.
  int MaxLv() const { return maxDrillLv ? maxDrillLv->val() : 0; }
  // The highest level as the loaded save holds it, also before MakeData binds its holder
  // (0 for a new game or while no save is loaded); a stored value outside 0 … 60 is held in.
  int LoadedMaxLv() const;
  nlohmann::json StateJson() const;
};
