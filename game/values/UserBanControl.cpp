/*
 * Folds repeated detections of one name into a single queued report until the queue is taken or
 * reset.
 */
#include "values/UserBanControl.h"

#include "engine/core/Log.h"

void UserBanControl::Suspect(std::string_view name, std::string_view kind) {
  ++detections_;
  engine::log::Warning("protected value {0} was changed outside the game", name);
  for (auto& r : pending_) {
    if (r.name == name) {
      ++r.count;
      return;
    }
  }
  if (pending_.size() >= kMaxPending) return;
  pending_.push_back({std::string(name), std::string(kind), 1});
}

std::vector<UserBanControl::Report> UserBanControl::TakePending() {
  std::vector<Report> out(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  // Moving leaves emptied reports behind, so they are cleared; the next detection of a name starts
  // again at 1.
  pending_.clear();
  return out;
}

void UserBanControl::Reset() {
  pending_.clear();
  detections_ = 0;
}
