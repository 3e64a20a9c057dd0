#pragma once
// The two upgrade tables: the drill discount and the rest-time cap, one row per upgrade level
// (row k is level k, so each table lists levels 0 … 10 in order). The offline reward waits for
// DataReady before it reads the cap.
#include "balance/DrillPriceObject.h"
#include "balance/RestTimeObject.h"
#include "engine/core/Current.h"

#include <vector>

class OthersStaticData : public engine::Current<OthersStaticData> {
 public:
  std::vector<DrillPriceObject> drillPriceObjects;
  std::vector<RestTimeObject> restTimeObjects;
  bool DataReady = false;

  void MakeData();
  // Row lv. A level the table lacks (the checker insists on 11 rows, so only a damaged build
  // gets here) is held to the nearest row with a warning; an empty table gives a zero row.
  DrillPriceObject getDrillObject(int lv) const;
  RestTimeObject GetRestTimeObject(int lv) const;
};
