/*
 * Holds a day's total as stored_ plus inFlight_ and reads stored_ afresh on a new day, when the
 * last count is old or when the clock went back.
 */
#include "server/ReportQuota.h"

namespace {

constexpr int64_t kDay = 86400;

}  // namespace

ReportQuota::ReportQuota(ReportStore& store, int64_t perDay, int64_t recountEverySeconds)
    : store_(store), perDay_(perDay), recountEvery_(recountEverySeconds) {}

// Rounds down for negative times too: -1 gives -((1 + 86399) / 86400) = -1, not 0.
int64_t ReportQuota::DayOf(int64_t now) { return now >= 0 ? now / kDay : -((-now + kDay - 1) / kDay); }

int64_t ReportQuota::SecondsToNextDay(int64_t now) { return (DayOf(now) + 1) * kDay - now; }

bool ReportQuota::Take(int64_t now) {
  std::lock_guard lock(mutex_);
  const int64_t day = DayOf(now);
  if (day != day_) inFlight_ = 0;  // places of yesterday's reports count no more
  if (day != day_ || now - countedAt_ >= recountEvery_ || now < countedAt_) {
    stored_ = store_.CountReceivedSince(day * kDay);
    day_ = day;
    countedAt_ = now;
  }
  if (stored_ + inFlight_ >= perDay_) return false;
  ++inFlight_;
  return true;
}

void ReportQuota::Stored(int64_t now) {
  std::lock_guard lock(mutex_);
  // A report from another day than the counted one has no place here.
  if (DayOf(now) != day_) return;
  if (inFlight_ > 0) --inFlight_;
  ++stored_;
}

void ReportQuota::GiveBack(int64_t now) {
  std::lock_guard lock(mutex_);
  if (DayOf(now) == day_ && inFlight_ > 0) --inFlight_;
}
