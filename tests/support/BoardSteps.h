#pragma once
// Steps for what of the board lasts: what a save written at this moment would hold of the
// player's drills, and such a save. A game killed right after it comes back from exactly that.
#include "balance/FormulaData.h"
#include "drills/DrillData.h"
#include "persistence/DataSaveBinary.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

struct StoredDrills {
  int onRecords = 0;        // records with a cell
  std::vector<int> waiting; // the stored queue, oldest first
  int goldBoxes = 0;        // records holding an unpaid gold box
  int total() const { return onRecords + static_cast<int>(waiting.size()); }
};

// The drills as the save store holds them now (what a save now would write).
inline StoredDrills StoredNow() {
  const DataSaveBinary& store = *DataSaveBinary::current;
  StoredDrills d;
  for (int n = 0; n < FormulaData::MaxDrillCountCell; ++n) {
    const std::string number = std::to_string(n);
    d.onRecords += store.GetInt("drillindex" + number) >= 0;
    d.goldBoxes += store.GetBool("drillgoldBox" + number);
  }
  if (auto text = store.GetString("drillqueue")) {
    auto levels = DrillData::ReadQueue(*text);
    d.waiting.assign(levels.begin(), levels.end());
  }
  return d;
}

// Record n holds a gold box it has no drill for, as an earlier build could leave it.
inline void StaleGoldBoxOnRecord(int n) { DrillData::current->dataObjects.at(static_cast<size_t>(n))->goldBox.val(true); }

// The save the periodic timer makes, made now.
inline void SaveNow() { DataSaveBinary::current->SaveData(); }

// The drills a state shows: on the board, and waiting in the queue.
inline int DrillsShown(const nlohmann::json& s) {
  int n = static_cast<int>(s["board"]["queue"].size());
  for (const auto& c : s["board"]["cells"]) n += c.contains("level");
  return n;
}

}  // namespace testing_support
