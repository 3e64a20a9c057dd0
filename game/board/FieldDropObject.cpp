/*
 * Handles a drill dropped on the digging field. Four checks come first: the board must allow it,
 * the field must have room, a piece must be selected, and its drill must be idle. Only then does
 * the record join the field and get marked as working. Each refusal still returns true, and only a
 * full field tells the player.
 */
#include "board/FieldDropObject.h"

#include "board/MergeControl.h"
#include "board/MergeObject.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "engine/core/Log.h"
#include "text/TextUnit.h"
#include "ui/VxToastMessage.h"

FieldDropObject::FieldDropObject(engine::Vec2 sz) : engine::Node("fieldDrop") {
  size = sz;
  raycastTarget = true;
}

bool FieldDropObject::OnDrop(engine::PointerEvent&) {
  engine::log::Info("field drop");
  // Refused as the trash refuses a lesson's drill: silently, the drill goes back to its cell.
  if (MergeControl::current && !MergeControl::current->FieldTakesDrills()) return true;
  DrillContainer* field = DrillContainer::current;
  if (!field || !field->CanSetDrill()) {
    VxToastMessage::ShowMessage(TextUnit::GetText(StringFileName::defaults, "fullDrill"));
    return true;
  }
  MergeObject* s = MergeControl::current ? MergeControl::current->selectedMergeObject : nullptr;
  if (!s || !s->dataObject || s->dataObject->nowWork.val()) return true;
  DrillDataObject* record = s->dataObject;
  field->SetDrill(record);
  record->nowWork.val(true);
  // The working flag is set by now, because the board's piece is redrawn from the record.
  DrillData::current->DataChange(record);
  MergeControl::current->MergeObjectStatusChange(record);
  field->SetDrillCountLabel();
  return true;
}
