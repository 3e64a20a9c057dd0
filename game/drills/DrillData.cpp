#include "drills/DrillData.h"

#include "balance/FormulaData.h"
#include "engine/core/Log.h"
#include "persistence/DataSaveBinary.h"
#include "values/StoreKey.h"
#include "values/StoredRange.h"
#include "startup/GameControl.h"
#include "startup/VxGameControl.h"

#include <algorithm>

void DrillData::MakeData() {
  // The formulas read the highest drill level through this seam (the free-drill level).
  FormulaData::MaxDrillLvSource = [] { return DrillData::current ? DrillData::current->MaxLv() : 0; };
  maxDrillLv.emplace(category, "maxlv");
  if (maxDrillLv->val() == 0) maxDrillLv->val(1);
  stored_range::Hold(*maxDrillLv, 1, FormulaData::DrillLvLimit);
  dataMadeCount.emplace("drill", "datamade");
  dataObjects.clear();
  dataSortObjects.clear();
  const int total = FormulaData::MaxDrillCountCell;
  int made = dataMadeCount->val();
  if (made < total) {
    for (int n = 0; n < made; ++n) dataObjects.push_back(std::make_unique<DrillDataObject>(n));
    for (int n = std::max(made, 0); n < total; ++n) {
      auto record = std::make_unique<DrillDataObject>(n);
      record->index.val(-1);
      dataObjects.push_back(std::move(record));
    }
    dataMadeCount->val(total);
  } else {
    for (int n = 0; n < total; ++n) dataObjects.push_back(std::make_unique<DrillDataObject>(n));
  }
  RepairRecords();
  // After the defaults and repairs: those are no new highest level to celebrate.
  if (!eventAdded) {
    maxDrillLv->DataChangeEvent.Add([this](int32_t v) { MaxDrillLvChangeEvent(v); });
    eventAdded = true;
  }
  CopyDataSortObject();

  if (VxGameControl::DevMode()) {
    if (GameControl::current && GameControl::current->ResetAllDrillData) {
      for (auto& r : dataObjects) {
        r->index.val(-1);
        r->Lv.val(0);
        r->nowWork.val(false);
      }
    }
    int previous = -1;
    for (auto& r : dataObjects) {
      if (r->index.val() <= 0) continue;
      if (r->index.val() == previous) engine::log::Error("같은 인덱스가 중복됩니다. {0}", r->index.val());
      previous = r->index.val();
    }
  }
}

void DrillData::RepairRecords() {
  // A drill's level, a cell that is a cell, and work only for a drill on the board; where a
  // drill goes when its cell is taken or locked is the board's to say (MergeControl).
  for (auto& r : dataObjects) {
    if (r->index.val() < -1) {
      stored_range::Warn(r->index.key(), r->index.val(), -1);
      r->index.val(-1);
    }
    if (r->index.val() == -1) {
      if (r->nowWork.val()) {
        stored_range::Warn(r->nowWork.key(), 1, 0);
        r->nowWork.val(false);
      }
      continue;
    }
    stored_range::Hold(r->Lv, 1, FormulaData::DrillLvLimit);
    if (r->Lv.val() > maxDrillLv->val()) {
      // The highest level never lies below a drill the player owns; no celebration for it.
      stored_range::Warn(maxDrillLv->key(), maxDrillLv->val(), r->Lv.val());
      maxDrillLv->val(r->Lv.val());
    }
  }
}

DrillDataObject* DrillData::GetEmptyData() {
  for (auto& r : dataObjects) {
    if (r->index.val() == -1) return r.get();
  }
  return nullptr;
}

void DrillData::CopyDataSortObject() {
  dataSortObjects.clear();
  for (auto& r : dataObjects) dataSortObjects.push_back({r->Lv.val(), r->index.val(), r->num});
}

void DrillData::SortingDataObject() {
  CopyDataSortObject();
  std::stable_sort(dataSortObjects.begin(), dataSortObjects.end(), [](const auto& a, const auto& b) { return a.lv > b.lv; });
  std::erase_if(dataSortObjects, [](const auto& s) { return s.index < 0; });
  for (size_t p = 0; p < dataSortObjects.size(); ++p) {
    DrillDataObject* r = dataObjects[dataSortObjects[p].num].get();
    r->index.val(static_cast<int>(p));
    DataChange(r);
  }
}

int DrillData::LoadedMaxLv() const {
  if (maxDrillLv) return MaxLv();
  const DataSaveBinary* store = DataSaveBinary::current;
  if (!store || !store->dataMade()) return 0;
  return std::clamp(store->GetInt(StoreKey::Of(category, "maxlv").text), 0, FormulaData::MaxDrillLv);
}

void DrillData::MaxDrillLvChangeEvent(int val) { maxDrillLvUpEvent.Raise(val); }

nlohmann::json DrillData::StateJson() const {
  if (!maxDrillLv) return nlohmann::json::object();
  return {{"maxDrillLevel", maxDrillLv->val()}};
}
