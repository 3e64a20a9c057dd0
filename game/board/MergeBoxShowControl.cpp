/*
 * Sends falling boxes out of a fixed pool. A request drops at once while the board is in view, and
 * otherwise waits in waiting_ until Update finds the board uncovered. An unset BoardCovered counts
 * as uncovered.
 */
#include "board/MergeBoxShowControl.h"

#include "board/MergeBoxShowObject.h"
#include "engine/core/Log.h"

MergeBoxShowControl::MergeBoxShowControl() : engine::Behaviour("boxShow") {}

void MergeBoxShowControl::ShowObject(engine::Color color, engine::Vec2 target, std::function<void()> moveEndAction) {
  if (BoardCovered && BoardCovered()) {
    waiting_.push_back({color, target, std::move(moveEndAction)});
    return;
  }
  Drop(color, target, std::move(moveEndAction));
}

void MergeBoxShowControl::Update() {
  if (waiting_.empty() || (BoardCovered && BoardCovered())) return;
  // In the order they were bought; a landing may ask for another box meanwhile.
  std::vector<Waiting> due = std::move(waiting_);
  // The standard does not promise that a moved-from vector is empty, so it is cleared before new
  // requests can join it.
  waiting_.clear();
  for (Waiting& w : due) Drop(w.color, w.target, std::move(w.moveEndAction));
}

void MergeBoxShowControl::Drop(engine::Color color, engine::Vec2 target, std::function<void()> moveEndAction) {
  // An inactive box is a free one, so nothing has to be handed back to the pool.
  for (MergeBoxShowObject* box : boxShowObjects) {
    if (box->activeSelf()) continue;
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
  return {{"falling", Falling()}, {"waiting", waiting_.size()}, {"pool", boxShowObjects.size()}};
}
