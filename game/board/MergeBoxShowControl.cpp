/*
 * Hands out falling boxes from a fixed pool in which an inactive box is a free one, so no separate
 * list of free boxes has to be kept.
 */
#include "board/MergeBoxShowControl.h"

#include "board/MergeBoxShowObject.h"
#include "engine/core/Log.h"

MergeBoxShowControl::MergeBoxShowControl() : engine::Behaviour("boxShow") {}

void MergeBoxShowControl::ShowObject(engine::Color color, engine::Vec2 target, std::function<void()> moveEndAction) {
  for (MergeBoxShowObject* box : boxShowObjects) {
    if (box->activeSelf()) continue;
    // Show activates the box, which marks it as taken until it lands.
    box->Show(color, target, std::move(moveEndAction));
    return;
  }
  engine::log::Warning("no falling box is free; the piece shows without one");
  if (moveEndAction) moveEndAction();
}

int MergeBoxShowControl::Falling() const {
  int n = 0;
  for (const MergeBoxShowObject* box : boxShowObjects) n += box->activeSelf();
  return n;
}

nlohmann::json MergeBoxShowControl::StateJson() const {
  return {{"falling", Falling()}, {"pool", boxShowObjects.size()}};
}
