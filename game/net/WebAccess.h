#pragma once
// The game's one HTTP client. Requests run strictly one at a time in the order asked; while
// one is in flight a busy indicator shows. Each ends in exactly one callback: the answer, an
// error (and the server-error pop-up) or, after TimeOut seconds of real time, "time_out" (and
// the pop-up). A transfer that timed out runs on in the background, but its answer is thrown
// away: it can reach no later request, pop-up or in-flight state.
//
// The transfer runs beside the frame loop (libcurl's multi interface), polled once per frame;
// no frame ever waits for the network. Addresses and TimeOut are settings (WebAccess.*).
#include "engine/core/Current.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Behaviour.h"
#include "net/WebResult.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class WebAccess : public engine::Behaviour, public engine::Current<WebAccess> {
 public:
  using Callback = std::function<void(const WebResult&)>;
  // Form fields in the order they are sent.
  using Parm = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::string_view TimeoutKey = "time_out";

  WebAccess();

  std::string Adress;       // base address of the game server, with its trailing slash
  std::string Adress_test;  // base address of the test server
  float TimeOut = 5;        // seconds of real time

  Callback WebCallback;  // the callback of the request in flight
  bool useFullLoadingImage = false;
  bool nowWebAccess = false;
  std::string httpUrl;  // the full address of the last request asked for

  // The base address in effect: the test server with developer mode and the test-server
  // switch on, else the game server.
  std::string http() const;

  // GET or form-POST of http() + url (no separator added), or of a full address (_URL). The
  // flag picks the full-screen busy indicator instead of the small one. POST adds "lang"
  // (and "isDev" in developer mode) to the caller's fields when they are not there. A POST
  // without the pop-up leaves telling the player of a failure to the caller: a sender that
  // tries again in the background tells once, not at every attempt.
  static void GET(std::string_view url, Callback callback, bool useIndicator);
  static void POST(std::string_view url, Parm& parm, Callback callback, bool useFullLoading, bool popUpOnFailure = true);
  static void GET_URL(std::string_view url, Callback callback, bool useIndicator);
  static void POST_URL(std::string_view url, Parm& parm, Callback callback, bool useFullLoading);

  // Removes every double quote and trims white space at both ends.
  static std::string resultsStrParse(std::string_view results);

  // For hosts that run frames on a virtual clock, between frames: waits up to `seconds` of
  // wall time until the request in flight has its answer. True when it has.
  bool WaitForAnswer(double seconds);
  // Numbers the requests as they start; 0 while none is in flight.
  uint64_t requestInFlight() const { return flight_ ? flight_->number : 0; }
  // The address of the request in flight; empty while none is.
  std::string urlInFlight() const { return flight_ ? flight_->url : std::string(); }
  size_t waitingCount() const { return waiting_.size(); }

  void Update() override;
  nlohmann::json StateJson() const;

 private:
  struct Request {
    std::string url;
    std::optional<std::string> form;
    Callback callback;
    bool full = false;
    bool popUp = true;  // a failure shows the server-error pop-up
  };
  struct Flight {
    uint64_t number = 0;
    engine::HttpClient::Id transfer = 0;
    std::optional<engine::HttpResponse> ready;  // an answer known before anything was sent
    double startedAt = 0;                       // real time
    int64_t startedFrame = 0;
    std::string url;
    bool popUp = true;
  };

  static void Ask(std::string url, std::optional<std::string> form, Callback callback, bool full, bool popUp = true);
  static void AddFields(Parm& parm);
  void Begin(Request request);
  void Complete(const engine::HttpResponse& response);
  void FireTimeOut();
  void End();

  engine::HttpClient client_;
  std::deque<Request> waiting_;
  std::optional<Flight> flight_;
  uint64_t started_ = 0;
  int64_t endedFrame_ = -1;  // a request that ends in a frame lets the next start a frame later
  std::optional<WebStatus> lastStatus_;
  std::string lastResults_;
};
