/*
 * Moves reports from UserBanControl into a PendingReports list and posts them one by one from the
 * front. Update drives it: it collects, then calls SendNext when no report is in flight, the
 * server clock is ready and the wait is over. Answer then removes the report or sets the time of
 * the next attempt. sending_ holds back further sends until Answer clears it.
 */
#include "net/TamperReportSender.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "net/TimeStamp.h"
#include "net/WebAccess.h"
#include "net/WebKeys.h"
#include "startup/VxMainControl.h"
#include "ui/PopUp.h"
#include "values/GameData.h"
#include "values/UserBanControl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDefaultRetryDelay = 10;
constexpr double kDefaultRetryDelayMax = 600;
}  // namespace

TamperReportSender::TamperReportSender() : engine::Behaviour("TamperReportSender") {
  const auto& s = engine::Settings::Get();
  firstDelay_ = s.GetDouble("TamperReportSender.retryDelay", kDefaultRetryDelay);
  // The finite test is needed for NaN, which would pass the comparison with 0.
  if (!std::isfinite(firstDelay_) || firstDelay_ <= 0) {
    engine::log::Warning("setting TamperReportSender.retryDelay = {0} is not a positive number of seconds; {1} is used", firstDelay_,
                         kDefaultRetryDelay);
    firstDelay_ = kDefaultRetryDelay;
  }
  maxDelay_ = s.GetDouble("TamperReportSender.retryDelayMax", kDefaultRetryDelayMax);
  // Checked after firstDelay_ is settled, as that is the lower bound. With a first delay of 10 and
  // a maximum of 5, the maximum becomes 10 and the wait no longer grows.
  if (!std::isfinite(maxDelay_) || maxDelay_ < firstDelay_) {
    engine::log::Warning("setting TamperReportSender.retryDelayMax = {0} is not a number of seconds from retryDelay ({1}) up; {1} is used",
                         maxDelay_, firstDelay_);
    maxDelay_ = firstDelay_;
  }
  delay_ = firstDelay_;
}

bool TamperReportSender::RefusedForGood(long httpStatus) { return httpStatus == 400 || httpStatus == 413 || httpStatus == 422; }

void TamperReportSender::Start() {
  pending_ = std::make_unique<PendingReports>(engine::Platform::Get().DocumentPath(PendingReports::kFileName));
  // Load clears the list, so it must come before Collect or newly taken reports would be lost.
  pending_->Load();
  Collect();
}

void TamperReportSender::Collect() {
  // Before Start there is no list to put reports in; returning ahead of TakePending leaves them
  // queued.
  if (!pending_) return;
  std::vector<UserBanControl::Report> found = UserBanControl::TakePending();
  if (found.empty()) return;
  // User and version are fixed when the report is collected and stored with it, so a resend in a
  // later launch still carries them. Without a user the id is empty, which Load accepts.
  std::string user = GameData::current && GameData::current->userId ? GameData::current->userId->val().value_or("") : std::string();
  float version = VxMainControl::current ? VxMainControl::current->currentVer : engine::Settings::Get().GetFloat("VxMainControl.currentVer");
  for (auto& f : found) {
    PendingReports::Report r{PendingReports::NewId(), user, fmt::format("{}", version), std::move(f.name), std::move(f.kind), std::max(f.count, 1)};
    if (pending_->Add(std::move(r))) dirty_ = true;
  }
  if (dirty_) Persist();
}

// The mark falls only after a successful write. After a failed one, the next new report, final
// answer, pause or quit tries again.
void TamperReportSender::Persist() {
  if (pending_ && pending_->Save()) dirty_ = false;
}

void TamperReportSender::Update() {
  Collect();
  if (!pending_ || !sending_.empty() || pending_->reports().empty()) return;
  if (TimeStamp::timeStampReady() != GetTimeStampResult::Success) return;
  if (engine::Time::unscaledTime() < retryAt_) return;
  SendNext();
}

void TamperReportSender::SendNext() {
  const PendingReports::Report& r = pending_->reports().front();
  // Set before the POST, so that even an answer arriving within that call finds the mark and
  // clears it.
  sending_ = r.reportId;
  WebAccess::Parm form = {{std::string(WebKeys::_reportId), r.reportId}, {std::string(WebKeys::_userID), r.userID},
                          {std::string(WebKeys::_version), r.version},   {std::string(WebKeys::_name), r.name},
                          {std::string(WebKeys::_kind), r.kind},         {std::string(WebKeys::_count), std::to_string(r.count)}};
  // The callback needs its own copy: r refers into the list, and Answer erases that very report by
  // this id.
  std::string id = r.reportId;
  // Failures are told here, once for a run of them, not by web access at every attempt.
  WebAccess::POST(WebKeys::banDoubtURL, form, [this, id](const WebResult& result) { Answer(id, result); }, false, false);
}

void TamperReportSender::Answer(const std::string& reportId, const WebResult& result) {
  sending_.clear();
  if (result.status == WebStatus::success && WebAccess::resultsStrParse(result.results) == "ok") {
    pending_->Remove(reportId);
    dirty_ = true;
    Persist();
    ++sent_;
    // The server is back: the next failure is news, and waits only the first delay.
    failures_ = 0;
    delay_ = firstDelay_;
    retryAt_ = 0;
    told_ = false;
    return;
  }
  // Only a refusal of the report itself is final; a server that is away, busy, misrouted or
  // behind a proxy that turns the request down may take it later.
  if (result.status == WebStatus::fail && RefusedForGood(result.httpStatus)) {
    engine::log::Error("the server refused anti-tamper report {0} ({1}); it is not sent again", reportId, result.results);
    // The wait is left alone: retryAt_ has already passed, so the next report can go out at the
    // next Update. Only an "ok" ends a run of failures.
    pending_->Remove(reportId);
    dirty_ = true;
    Persist();
    ++dropped_;
    Tell(result.results);
    return;
  }
  ++failures_;
  retryAt_ = engine::Time::unscaledTime() + delay_;
  engine::log::Warning("anti-tamper report {0} was not taken ({1}); it is sent again in {2} s", reportId,
                       result.status == WebStatus::success ? "the answer " + WebAccess::resultsStrParse(result.results).substr(0, 40)
                                                           : result.results,
                       delay_);
  // Doubled only after retryAt_ has used it. With the defaults the waits are 10, 20, 40, 80, 160,
  // 320 and then 600 seconds, as 640 is cut to the maximum.
  delay_ = std::min(delay_ * 2, maxDelay_);
  Tell(result.status == WebStatus::success ? std::string("unexpected answer") : result.results);
}

void TamperReportSender::Tell(const std::string& what) {
  if (told_) return;
  told_ = true;
  PopUp::ServerError(what);
}

void TamperReportSender::OnApplicationPause(bool paused) {
  if (!paused) return;
  Collect();
  // Collect returns early when nothing new is queued, so a list left unwritten by an earlier
  // failure needs this second try.
  if (dirty_) Persist();
}

void TamperReportSender::OnApplicationQuit() {
  Collect();
  if (dirty_) Persist();
}

nlohmann::json TamperReportSender::StateJson() const {
  // Held at 0 because retryAt_ lies in the past when no wait is running.
  const double retryIn = std::max(0.0, retryAt_ - engine::Time::unscaledTime());
  return {{"waiting", pending_ ? pending_->reports().size() : 0},
          {"sending", !sending_.empty()},
          {"sent", sent_},
          {"dropped", dropped_},
          {"failures", failures_},
          {"retryIn", retryIn},
          {"told", told_}};
}
