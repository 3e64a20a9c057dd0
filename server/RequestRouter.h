#pragma once
// The HTTP side of one request: cpp-httplib reads the request line, the headers and the body
// from a stream, RequestParser decides, and the answer goes back as plain text. Kept apart
// from the listening socket so that the fuzzer can feed it raw bytes.
#include "server/Clock.h"
#include "server/RateLimiter.h"
#include "server/ReportQuota.h"
#include "server/ReportStore.h"
#include "server/ServerMetrics.h"
#include "server/StoreMonitor.h"
#include "server/WebRoot.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Limits on reports; 0 turns one off.
struct ReportLimits {
  size_t perAddressPerMinute = 0;  // a client address's reports (429 beyond)
  int64_t perDay = 0;              // reports stored per day (503 beyond; the stored ones are kept)
};

class RequestRouter : private httplib::Server {
 public:
  struct Counters {
    uint64_t requests = 0;
    uint64_t refused = 0;  // answered 4xx
    uint64_t reportsStored = 0;
    uint64_t reportsRepeated = 0;  // a reportId that was already stored
    uint64_t storeFailures = 0;    // answered 503
    uint64_t reportsRateLimited = 0;     // answered 429: too many from one address
    uint64_t reportsOverDailyLimit = 0;  // answered 503: the day's cap is reached
  };

  // keepAliveRequests and keepAliveTimeout only go into the Keep-Alive header; the caller
  // enforces them.
  // webRoot: files served for every path that is not an endpoint (none: such paths get 404).
  RequestRouter(ReportStore& store, const Clock& clock, size_t keepAliveRequests,
                std::chrono::seconds keepAliveTimeout, ReportLimits limits = {},
                std::shared_ptr<WebRoot> webRoot = nullptr);

  // Reads one request from stream and writes its answer. closeConnection asks for
  // "Connection: close"; connectionClosed says the connection must end (the client asked, or
  // the request could not be read as HTTP). False when nothing could be read or written.
  bool Serve(httplib::Stream& stream, bool closeConnection, bool& connectionClosed);
  // The same; unreadInput says the request was refused before all of it was read (the
  // client may still be sending), so the connection should read on a moment before closing.
  bool Serve(httplib::Stream& stream, bool closeConnection, bool& connectionClosed, bool& unreadInput);
  // The common request without cpp-httplib: a complete "POST /timestamp HTTP/1.1" at the
  // start of input that asks for a time stamp and has nothing unusual in its head (no
  // Expect, no Connection but keep-alive, a Content-Length; see ServeTimestamp in the .cpp).
  // Appends to answer exactly the bytes that Serve would write for it and returns the bytes
  // of input it took; 0 when input holds no such request, which Serve then reads as usual.
  size_t ServeTimestamp(std::string_view input, bool closeConnection, std::string& answer);
  Counters counters() const;
  // Asks the store whether it works (and logs an outage once). The server does it at start.
  bool CheckStore();
  const StoreMonitor& storeMonitor() const { return monitor_; }
  ServerMetrics& metrics() { return metrics_; }
  const ServerMetrics& metrics() const { return metrics_; }

 private:
  void Answer(const httplib::Request& req, httplib::Response& res);
  void AnswerReport(Report report, const std::string& address, httplib::Response& res);
  void AnswerFile(const httplib::Request& req, httplib::Response& res);

  ReportStore& store_;
  std::string keepAliveHeader_;  // as cpp-httplib writes it
  StoreMonitor monitor_;
  ServerMetrics metrics_;
  const Clock& clock_;
  std::unique_ptr<RateLimiter> limiter_;
  std::unique_ptr<ReportQuota> quota_;
  std::shared_ptr<WebRoot> webRoot_;
  std::atomic<uint64_t> stored_{0}, repeated_{0}, storeFailures_{0};
  std::atomic<uint64_t> rateLimited_{0}, overDailyLimit_{0};
};
