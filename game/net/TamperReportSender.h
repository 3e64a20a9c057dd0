#pragma once
// Sends the anti-tamper reports that the protected holders queue in UserBanControl to the
// server's report endpoint, one at a time through web access. Every report is written to
// PendingReports before it is sent and leaves it only when the server has answered "ok", so
// none is lost to a failed send, a quit or a crash: it goes out again at the next launch, with
// the same id, which the server stores once.
//
// Reports go out only in a launch whose time stamp came (the server is there); after a failed
// send the rest wait for the next launch, so a missing server costs the player one pop-up.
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

 private:
  void SendNext();
  void Answer(const std::string& reportId, const WebResult& result);
  void Persist();

  std::unique_ptr<PendingReports> pending_;
  std::string sending_;  // the id of the report in flight
  bool stopped_ = false;  // a send failed in this launch
  bool dirty_ = false;   // the list changed since it was last written
  int sent_ = 0;
};
