/*
 * Opens the panel and has its cells rebuild their contents, on each opening and on a language
 * change while it is open.
 */
#include "bonus/OthersUIControl.h"

#include "bonus/OtherUICell.h"
#include "text/Localize.h"

OthersUIControl::OthersUIControl() : UIPanelBack("upgradePanel") {
  // The cells' texts are composed from the tables: a new language composes them again.
  language_ = Localize::LocalChangeEvent.Subscribe([this] {
    // A closed panel can skip this, since Show refreshes the cells at the next opening.
    if (!NowThisPanelShow) return;
    for (OtherUICell* cell : cells) {
      if (cell) cell->SetData();
    }
  });
}

void OthersUIControl::Show(bool On) {
  if (!On) return;
  ShowUIDrillDown();
  for (OtherUICell* cell : cells) {
    if (cell) cell->SetData();
  }
}

nlohmann::json OthersUIControl::StateJson() const {
  nlohmann::json out = {{"open", NowThisPanelShow}};
  for (const OtherUICell* cell : cells) {
    if (cell) out[cell->isSaleLv ? "sale" : "restTime"] = cell->StateJson();
  }
  return out;
}
