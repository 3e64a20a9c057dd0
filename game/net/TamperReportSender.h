#pragma once
// Sends the anti-tamper reports that the protected holders queue in UserBanControl to the
// server's report endpoint, one at a time through web access. Every report is written to
// PendingReports before it is sent and leaves it only when the server has answered "ok", so
// none is lost to a failed send, a quit or a crash: it goes out again at the next launch, with
// the same id, which the server stores once.
//
// Reports go out only in a launch whose time stamp came (the server is there). A report is
// dropped only when the server says it can never store it (400, 413, 422); after any other
// failure (an error status, a time-out, no network) it is sent again after a wait that doubles
// from TamperReportSender.retryDelay up to retryDelayMax seconds of real time and starts over
// once the server takes a report. The player hears of the trouble once, at its first failure,
// not at every report or attempt; after a report is taken again, a new failure is news.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"
#include "net/PendingReports.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

struct WebResult;

class TamperReportSender : public engine::Behaviour, public engine::Current<TamperReportSender> {
 public:
  TamperReportSender();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  nlohmann::json StateJson() const;

  // Takes what UserBanControl has queued, gives each an id and writes the list.
  void Collect();

  // Answers after which the report is dropped: the server can never store it.
  static bool RefusedForGood(long httpStatus);

 private:
  void SendNext();
  void Answer(const std::string& reportId, const WebResult& result);
  void Persist();
  void Tell(const std::string& what);

  std::unique_ptr<PendingReports> pending_;
  std::string sending_;  // the id of the report in flight
  bool dirty_ = false;   // the list changed since it was last written
  int sent_ = 0;
  int dropped_ = 0;
  double firstDelay_ = 10, maxDelay_ = 600;  // seconds of real time
  double delay_ = 10;                        // the wait after the next failure
  double retryAt_ = 0;                       // no send before this real time
  int failures_ = 0;                         // failed sends since a report was last taken
  bool told_ = false;                        // the player has heard of this run of failures
};
