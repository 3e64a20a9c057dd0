#include "bonus/OthersUIControl.h"

#include "bonus/OtherUICell.h"

OthersUIControl::OthersUIControl() : UIPanelBack("upgradePanel") {}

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
