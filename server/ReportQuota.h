#pragma once
// A cap on the reports stored per day (days of the server clock, UTC). When the day's cap
// is reached the newest reports are refused and the stored ones kept: a refused report stays
// with its client, which sends it again later (the answer's Retry-After points at the next
// day), so nothing is lost, while dropping old ones would lose what was promised.
//
// Each report takes a place before it is stored and gives it back when it was already
// there or could not be stored, so that one server never passes the cap. The day's count is
// read from the store at the first report of a day and again every recountEvery, so that
// the reports of the other servers of a fleet count too; between two counts a fleet may pass
// the cap by what the other servers stored meanwhile.
#include "server/ReportStore.h"

#include <cstdint>
#include <mutex>

class ReportQuota {
 public:
  ReportQuota(ReportStore& store, int64_t perDay, int64_t recountEverySeconds = 10);

  // Takes a place for one report at server time now (seconds). False when the day is full.
  // Throws StoreError when the day's count cannot be read. Every place taken ends in one
  // of the two calls below.
  bool Take(int64_t now);
  // The report was stored.
  void Stored(int64_t now);
  // The report was already there, or could not be stored.
  void GiveBack(int64_t now);
  // Seconds from now to the start of the next day.
  static int64_t SecondsToNextDay(int64_t now);
  static int64_t DayOf(int64_t now);

 private:
  ReportStore& store_;
  const int64_t perDay_;
  const int64_t recountEvery_;
  std::mutex mutex_;
  int64_t day_ = INT64_MIN;
  int64_t countedAt_ = 0;
  int64_t stored_ = 0;    // the day's reports in the store, as last counted, and ours since
  int64_t inFlight_ = 0;  // places taken for reports being stored
};
