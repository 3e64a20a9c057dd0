/*
 * Sends the game's web requests one after another without blocking a frame. The static senders
 * build an address and, for a POST, the encoded form, and pass them to Ask, which starts the
 * request or queues it. Update drives the rest: it polls the client, ends the flight through
 * Complete or FireTimeOut, and begins the next waiting request. A set flight_ marks the single
 * slot as taken. Both endings run the callback before End frees the slot, so a callback that asks
 * again is queued.
 */
#include "net/WebAccess.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "net/WebKeys.h"
#include "startup/Loading.h"
#include "startup/VxGameControl.h"
#include "text/Localize.h"
#include "ui/PopUp.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

namespace {

constexpr float kDefaultTimeOut = 5;
// The transfer's own limits lie beyond the game's time-out, so that the player sees
// "time_out" when the server is silent; they only make sure no transfer stays for ever.
constexpr double kConnectFactor = 2;
// With a TimeOut of 5 seconds a connection may take 10 seconds and the whole transfer 15, while
// the game gives up after 5.
constexpr double kTotalFactor = 3;
constexpr size_t kMaxAnswerBytes = 64 * 1024;
constexpr std::string_view kNoAddress = "no server address is configured";

bool Has(const WebAccess::Parm& parm, std::string_view name) {
  return std::any_of(parm.begin(), parm.end(), [name](const auto& f) { return f.first == name; });
}

const char* StatusName(WebStatus s) {
  switch (s) {
    case WebStatus::success:
      return "success";
    case WebStatus::fail:
      return "fail";
    case WebStatus::timeout:
      return "timeout";
  }
  return "fail";
}

}  // namespace

WebAccess::WebAccess() : engine::Behaviour("WebAccess") {
  const auto& s = engine::Settings::Get();
  Adress = s.GetString("WebAccess.Adress");
  Adress_test = s.GetString("WebAccess.Adress_test");
  TimeOut = s.GetFloat("WebAccess.TimeOut", kDefaultTimeOut);
  // NaN fails every comparison, so the sign test alone would let it through, and an infinite value
  // would never time out.
  if (!std::isfinite(TimeOut) || TimeOut <= 0) {
    engine::log::Warning("setting WebAccess.TimeOut = {0} is not a positive number of seconds; {1} is used", TimeOut, kDefaultTimeOut);
    TimeOut = kDefaultTimeOut;
  }
}

std::string WebAccess::http() const {
  // The live object's switch wins; the setting decides only while there is no current
  // VxGameControl.
  const bool testServer = VxGameControl::current ? VxGameControl::current->isTestServer : engine::Settings::Get().GetBool("VxGameControl.isTestServer");
  std::string base = VxGameControl::DevMode() && testServer ? Adress_test : Adress;
  return base;
}

// Changes the caller's own list. A list sent a second time gains no duplicates, but keeps the
// language it got the first time.
void WebAccess::AddFields(Parm& parm) {
  if (VxGameControl::DevMode() && !Has(parm, WebKeys::_isDevMode)) parm.emplace_back(WebKeys::_isDevMode, "1");
  if (!Has(parm, WebKeys::_lang)) parm.emplace_back(WebKeys::_lang, Localize::getLocaleKey());
}

void WebAccess::GET(std::string_view url, Callback callback, bool useIndicator) {
  if (!current) return Ask(std::string(url), std::nullopt, std::move(callback), useIndicator);
  // An empty base must give an empty address, not the bare url: Begin then ends the request with
  // kNoAddress as an ordinary failure.
  std::string base = current->http();
  Ask(base.empty() ? std::string() : base + std::string(url), std::nullopt, std::move(callback), useIndicator);
}

void WebAccess::POST(std::string_view url, Parm& parm, Callback callback, bool useFullLoading, bool popUpOnFailure) {
  AddFields(parm);
  std::string base = current ? current->http() : std::string();
  // Address and form are fixed here, so a queued request is not affected when the caller changes
  // parm or the server switch afterwards.
  Ask(base.empty() ? std::string() : base + std::string(url), engine::HttpClient::FormEncode(parm), std::move(callback), useFullLoading,
      popUpOnFailure);
}

void WebAccess::GET_URL(std::string_view url, Callback callback, bool useIndicator) { Ask(std::string(url), std::nullopt, std::move(callback), useIndicator); }

void WebAccess::POST_URL(std::string_view url, Parm& parm, Callback callback, bool useFullLoading) {
  AddFields(parm);
  Ask(std::string(url), engine::HttpClient::FormEncode(parm), std::move(callback), useFullLoading);
}

// With no current WebAccess the request is only logged, and its callback does not run.
void WebAccess::Ask(std::string url, std::optional<std::string> form, Callback callback, bool full, bool popUp) {
  WebAccess* w = current;
  if (!w) {
    engine::log::Error("no web access in this scene: {0} is not sent", url.empty() ? std::string(kNoAddress) : url);
    return;
  }
  // Set even when the request has to wait, so it can differ from the address in flight. The copy
  // must come before url is moved below.
  w->httpUrl = url;
  Request request{std::move(url), std::move(form), std::move(callback), full, popUp};
  // Strictly one at a time, in the order asked; a request asked in the frame in which the last
  // one ended (from its callback, say) starts in the next frame.
  if (!w->flight_ && w->waiting_.empty() && engine::Time::frameCount() > w->endedFrame_) {
    // The empty-queue test stops a new request from overtaking older ones. If the last request
    // ended in frame 120, one asked in frame 120 is queued and Update begins it in frame 121.
    w->Begin(std::move(request));
  } else {
    w->waiting_.push_back(std::move(request));
  }
}

// The caller must have made sure that flight_ is empty, since the fields of the request in flight
// are overwritten here.
void WebAccess::Begin(Request request) {
  useFullLoadingImage = request.full;
  nowWebAccess = true;
  WebCallback = std::move(request.callback);
  Flight f;
  f.number = ++started_;
  f.startedAt = engine::Time::unscaledTime();
  f.startedFrame = engine::Time::frameCount();
  f.url = request.url;
  f.popUp = request.popUp;
  if (!request.form || VxGameControl::DevMode()) engine::log::Info("{0}", request.url.empty() ? std::string(kNoAddress) : request.url);
  if (request.url.empty()) {
    // Nothing is sent; Update finds this prepared answer in a later frame and completes it like a
    // received one.
    f.ready.emplace();
    f.ready->error = std::string(kNoAddress);
  } else {
    // The floor of one second applies to the transfer only: a TimeOut of 0.2 gives limits of 2 and
    // 3 seconds, yet the game's time-out still comes after 0.2.
    double t = std::max(static_cast<double>(TimeOut), 1.0);
    f.transfer = client_.Start({.url = request.url,
                                .form = std::move(request.form),
                                .connectTimeout = t * kConnectFactor,
                                .totalTimeout = t * kTotalFactor,
                                .maxAnswerBytes = kMaxAnswerBytes});
  }
  flight_ = std::move(f);
  if (Loading* busy = Loading::current) busy->loadingStart(useFullLoadingImage);
}

void WebAccess::Update() {
  // Runs even with no request in flight, so that transfers dropped after a time-out can finish. It
  // comes first so that Take sees what has just arrived.
  client_.Poll();
  // Answers and the time-out are looked at from the frame after the request started, so that
  // no callback ever runs inside the call that asked.
  if (flight_ && engine::Time::frameCount() > flight_->startedFrame) {
    if (flight_->ready) {
      // Moved out because End destroys flight_, and the answer with it, before Complete returns.
      engine::HttpResponse r = std::move(*flight_->ready);
      Complete(r);
    } else if (auto answer = client_.Take(flight_->transfer)) {
      // Taken before the clock is looked at, so an answer found in the very frame in which the
      // time runs out still counts.
      Complete(*answer);
    } else if (engine::Time::unscaledTime() - flight_->startedAt >= static_cast<double>(TimeOut) - engine::kTimeEpsilon) {
      FireTimeOut();
    }
  }
  // When a request has ended just above, endedFrame_ is this frame and the next one waits for the
  // following Update.
  if (!flight_ && !waiting_.empty() && engine::Time::frameCount() > endedFrame_) {
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    Begin(std::move(next));
  }
}

void WebAccess::Complete(const engine::HttpResponse& response) {
  // A reference into flight_, valid only until End.
  const std::string& url = flight_->url;
  const bool dev = VxGameControl::DevMode();
  // A copy keeps the running function alive even if WebCallback is changed meanwhile.
  Callback callback = WebCallback;
  if (!response.ok) {
    engine::log::Warning("{0} Error: {1}", url, response.error);
    if (dev) engine::log::Info("{0} Error! : {1}", url, response.body);
    lastStatus_ = WebStatus::fail;
    lastResults_ = response.error;
    // The callback runs while the request still counts as in flight.
    const bool popUp = flight_->popUp;
    // The caller gets the error text, not the body; the HTTP status tells a server's refusal from
    // a transport error, which has 0.
    if (callback) callback({response.error, WebStatus::fail, response.status});
    if (popUp) PopUp::ServerError(response.error);
  } else {
    if (dev) engine::log::Info("{0} Ok! : {1}", url, response.body);
    lastStatus_ = WebStatus::success;
    lastResults_ = response.body;
    if (callback) callback({response.body, WebStatus::success, response.status});
  }
  if (Loading* busy = Loading::current) busy->loadingStop();
  End();
}

// Unlike Complete, this stops the busy indicator before the callback runs.
void WebAccess::FireTimeOut() {
  if (Loading* busy = Loading::current) busy->loadingStop();
  engine::log::Warning("TimeOut");
  lastStatus_ = WebStatus::timeout;
  lastResults_ = std::string(TimeoutKey);
  Callback callback = WebCallback;
  const bool popUp = flight_->popUp;
  if (callback) callback({std::string(TimeoutKey), WebStatus::timeout, 0});
  if (popUp) PopUp::ServerError(std::string(TimeoutKey));
  // The transfer itself runs on; whatever it brings is dropped when it ends.
  client_.Drop(flight_->transfer);
  // Must come last, because Drop still needs the transfer number held in flight_.
  End();
}

// The last status and results stay for StateJson. Clearing WebCallback releases whatever the
// callback captured.
void WebAccess::End() {
  nowWebAccess = false;
  WebCallback = nullptr;
  flight_.reset();
  endedFrame_ = engine::Time::frameCount();
}

// Blocks the calling thread but completes nothing: the callback runs in a later Update. TimeOut
// plays no part here.
bool WebAccess::WaitForAnswer(double seconds) {
  if (!flight_) return false;
  if (flight_->ready) return true;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(seconds, 0.0)));
  while (!client_.Done(flight_->transfer)) {
    double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // Short slices keep the deadline in view: 0.12 seconds are waited as at most 0.05, 0.05 and
    // 0.02 if each slice runs its full length.
    client_.Wait(std::min(left, 0.05));
  }
  return true;
}

// Quotes go first, so blanks just inside them are trimmed too: a quoted " 12 " gives 12. Inner
// quotes vanish as well, which makes the result of a JSON object no longer JSON.
std::string WebAccess::resultsStrParse(std::string_view results) {
  std::string s;
  for (char c : results) {
    if (c != '"') s += c;
  }
  // The unsigned parameter matters: isspace is undefined for negative values, which bytes of UTF-8
  // text can have as plain char.
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(s.begin(), s.end(), space);
  // The backward search stops at b, so a text of nothing but blanks gives an empty range.
  auto e = std::find_if_not(s.rbegin(), std::string::reverse_iterator(b), space).base();
  return std::string(b, e);
}

nlohmann::json WebAccess::StateJson() const {
  // Null until a first request has ended.
  nlohmann::json last = lastStatus_ ? nlohmann::json(StatusName(*lastStatus_)) : nlohmann::json();
  std::string results = lastResults_.size() > 200 ? lastResults_.substr(0, 200) : lastResults_;
  const Loading* busy = Loading::current;
  // The full-screen indicator is tested first and wins if both are active.
  const char* indicator = !busy ? "none"
                          : busy->loadingBack && busy->loadingBack->activeSelf()   ? "full"
                          : busy->loadingSmall && busy->loadingSmall->activeSelf() ? "small"
                                                                                   : "none";
  return {{"inFlight", nowWebAccess},
          {"inFlightFor", flight_ ? engine::Time::unscaledTime() - flight_->startedAt : 0.0},
          {"indicator", indicator},
          {"waiting", waiting_.size()},
          {"url", flight_ ? flight_->url : httpUrl},
          {"requests", started_},
          {"lastStatus", last},
          {"lastResults", results},
          {"lateAnswers", client_.droppedAnswers()},
          {"timeOut", TimeOut}};
}
