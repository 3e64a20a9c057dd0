/*
 * Moves reports from UserBanControl's queue into the saved list and from there to the server.
 * Collect fills the list, Update starts at most one send at a time from its front, and Answer
 * removes the report or ends sending for this launch. sending_ marks the send in flight, stopped_
 * blocks further ones, and dirty_ notes a list that still has to be written. Collecting and saving
 * go on after sending has stopped.
 */
#include "net/TamperReportSender.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "net/TimeStamp.h"
#include "net/WebAccess.h"
#include "net/WebKeys.h"
#include "startup/VxMainControl.h"
#include "values/GameData.h"
#include "values/UserBanControl.h"

#include <fmt/format.h>

TamperReportSender::TamperReportSender() : engine::Behaviour("TamperReportSender") {}

void TamperReportSender::Start() {
  pending_ = std::make_unique<PendingReports>(engine::Platform::Get().DocumentPath(PendingReports::kFileName));
  pending_->Load();
  Collect();
}

void TamperReportSender::Collect() {
  // Before Start there is no list to hold the reports, so they are left in the queue instead of
  // being taken and lost.
  if (!pending_) return;
  std::vector<UserBanControl::Report> found = UserBanControl::TakePending();
  if (found.empty()) return;
  std::string user = GameData::current && GameData::current->userId ? GameData::current->userId->val().value_or("") : std::string();
  float version = VxMainControl::current ? VxMainControl::current->currentVer : engine::Settings::Get().GetFloat("VxMainControl.currentVer");
  for (auto& f : found) {
    // The user and version are fixed now, not at sending, so a report sent in a later launch still
    // tells where it arose. A count below 1 is raised to 1.
    PendingReports::Report r{PendingReports::NewId(), user, fmt::format("{}", version), std::move(f.name), std::move(f.kind), std::max(f.count, 1)};
    if (pending_->Add(std::move(r))) dirty_ = true;
  }
  if (dirty_) Persist();
}

// A failed write leaves dirty_ set, and the next collected report, answer, pause or quit tries
// again.
void TamperReportSender::Persist() {
  if (pending_ && pending_->Save()) dirty_ = false;
}

void TamperReportSender::Update() {
  Collect();
  if (!pending_ || stopped_ || !sending_.empty() || pending_->reports().empty()) return;
  if (TimeStamp::timeStampReady() != GetTimeStampResult::Success) return;
  SendNext();
}

void TamperReportSender::SendNext() {
  const PendingReports::Report& r = pending_->reports().front();
  // Set before the POST, so that Update starts no second send while this one is open.
  sending_ = r.reportId;
  WebAccess::Parm form = {{std::string(WebKeys::_reportId), r.reportId}, {std::string(WebKeys::_userID), r.userID},
                          {std::string(WebKeys::_version), r.version},   {std::string(WebKeys::_name), r.name},
                          {std::string(WebKeys::_kind), r.kind},         {std::string(WebKeys::_count), std::to_string(r.count)}};
  // The answer needs its own copy of the id: r refers into the list, which Collect may enlarge,
  // and so move, before the answer comes.
  std::string id = r.reportId;
  WebAccess::POST(WebKeys::banDoubtURL, form, [this, id](const WebResult& result) { Answer(id, result); }, false);
}

void TamperReportSender::Answer(const std::string& reportId, const WebResult& result) {
  // Cleared whatever the outcome, so the next Update may send the following report unless stopped_
  // is set below.
  sending_.clear();
  if (result.status == WebStatus::success && WebAccess::resultsStrParse(result.results) == "ok") {
    pending_->Remove(reportId);
    dirty_ = true;
    Persist();
    ++sent_;
    return;
  }
  // The server refusing the report itself (not being busy or away) will refuse it again.
  long code = result.httpStatus;
  // So 400 or 404 drops the report, while 408 (timeout), 429 (too many requests), 500 or no
  // connection keep it.
  if (result.status == WebStatus::fail && code >= 400 && code < 500 && code != 408 && code != 429) {
    engine::log::Error("the server refused anti-tamper report {0} ({1}); it is not sent again", reportId, result.results);
    pending_->Remove(reportId);
    dirty_ = true;
    Persist();
    return;
  }
  engine::log::Warning("anti-tamper report {0} was not taken ({1}); it waits for the next launch", reportId, result.results);
  stopped_ = true;
}

// A paused app may be ended without a quit call, so the list is written now.
void TamperReportSender::OnApplicationPause(bool paused) {
  if (!paused) return;
  Collect();
  if (dirty_) Persist();
}

void TamperReportSender::OnApplicationQuit() {
  Collect();
  if (dirty_) Persist();
}

nlohmann::json TamperReportSender::StateJson() const {
  return {{"waiting", pending_ ? pending_->reports().size() : 0}, {"sending", !sending_.empty()}, {"sent", sent_}, {"stopped", stopped_}};
}
