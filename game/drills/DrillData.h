#pragma once
// The drill inventory: fifteen records, one per drill the player can own, the drills that wait
// for a free cell on the board, and the highest drill level ever reached (whose rise drives the
// shop and the milestone panel).
#include "drills/DrillDataObject.h"
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "values/VxInt.h"
#include "values/VxSecureInt.h"
#include "values/VxString.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DrillData : public engine::Current<DrillData> {
 public:
  static constexpr std::string_view category = "drill";

  std::vector<std::unique_ptr<DrillDataObject>> dataObjects;
  std::vector<DrillDataObjectSort> dataSortObjects;
  std::optional<VxInt> dataMadeCount;
  std::optional<VxSecureInt> maxDrillLv;
  // The board's queue of drills that wait for a free cell, oldest first: they were paid for or
  // earned, so they are kept like the records ("drillqueue", runs of one level as "7x4,5x16";
  // an older save without the key has none waiting). The board writes it whenever its queue
  // changes; a drill is in the queue or on a record, never both.
  std::optional<VxString> waitingDrills;
  bool eventAdded = false;

  // More waiting drills than this cannot come from play (each one is a tap on a grant); a
  // stored queue is cut there.
  static constexpr int kQueueLimit = 100000;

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

  // The stored queue (as MakeData repaired it), and a new one to store.
  std::deque<int> WaitingDrills() const;
  void StoreWaitingDrills(const std::deque<int>& levels);
  // The queue's stored text and back. Reading drops a run that does not read, holds a level to
  // 1 … DrillLvLimit and the whole to kQueueLimit; each repair adds a line to `repairs`.
  static std::deque<int> ReadQueue(std::string_view text, std::vector<std::string>* repairs = nullptr);
  static std::string QueueText(const std::deque<int>& levels);

  // The highest level, 0 before the inventory is made.
  int MaxLv() const { return maxDrillLv ? maxDrillLv->val() : 0; }
  // The highest level as the loaded save holds it, also before MakeData binds its holder
  // (0 for a new game or while no save is loaded), held to its stored range as MakeData holds it.
  int LoadedMaxLv() const;
  nlohmann::json StateJson() const;
};
