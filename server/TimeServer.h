#pragma once
// The game server in one object: it listens on an address and port, hands out the server
// time on "/timestamp", keeps anti-tamper reports from "/banDoubt" in a ReportStore and
// answers "/health". It runs in any process (the drillstone-server executable, a test, the
// game on loopback) and stops cleanly. The protocol is described in server/README.md.
//
// One thread per connection, from a pool that grows on demand up to maxConnections; a
// connection beyond that gets "503 server busy" at once. Every request must arrive within
// its deadline and byte budget (ConnectionStream), so slow or endless clients are cut off.
#include "server/Clock.h"
#include "server/ConnectionStream.h"
#include "server/ReportStore.h"
#include "server/RequestRouter.h"
#include "server/SystemClock.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

class WorkerPool;

struct TimeServerOptions {
  std::string address = "127.0.0.1";
  int port = 0;  // 0 picks a free port; TimeServer::port() tells which
  size_t startThreads = 16;
  size_t maxConnections = 512;
  std::chrono::milliseconds keepAliveTimeout{5000};  // silence allowed between two requests
  size_t keepAliveRequests = 1000;                  // requests on one connection
  ConnectionStream::Limits limits;
  // Limits for an operator; 0 turns one off (the defaults here; drillstone-server sets its
  // own). Behind a balancer every client has the balancer's address: leave the per-address
  // limits to the balancer there.
  size_t maxConnectionsPerAddress = 0;  // one more is answered 429 at once
  ReportLimits reportLimits;
  // Files served beside the endpoints (drillstone-server --web-root); none by default.
  std::shared_ptr<WebRoot> webRoot;
};

class TimeServer {
 public:
  using Options = TimeServerOptions;
  struct Counters : RequestRouter::Counters {
    uint64_t connections = 0;
    uint64_t turnedAway = 0;  // connections answered "server busy"
    uint64_t turnedAwayPerAddress = 0;  // connections answered 429: too many from one address
  };

  // store and clock must outlive the server.
  explicit TimeServer(ReportStore& store, const Clock& clock = SystemClock::Instance(), Options options = {});
  ~TimeServer();
  TimeServer(const TimeServer&) = delete;
  TimeServer& operator=(const TimeServer&) = delete;

  // Binds and starts serving in background threads. Throws std::runtime_error when the
  // address cannot be used. A stopped server is not started again; make a new one.
  void Start();
  // Stops accepting, ends every connection (a request being read is dropped; one being
  // answered is finished) and joins the threads. Safe to call twice, or without Start.
  void Stop();

  int port() const { return port_; }
  // "http://ADDRESS:PORT/", the base address the game's web access expects.
  std::string BaseUrl() const;
  Counters counters() const;
  const ServerMetrics& metrics() const;

 private:
  void AcceptLoop();
  void Serve(int fd);
  void TurnAway(int fd);
  void TurnAwayFromAddress(int fd);
  // Counts a connection from address; false when the address has its share already.
  bool EnterAddress(const std::string& address);
  void LeaveAddress(const std::string& address);

  ReportStore& store_;
  const Clock& clock_;
  Options options_;
  std::unique_ptr<RequestRouter> router_;
  std::unique_ptr<WorkerPool> pool_;
  std::thread acceptThread_;
  int listenFd_ = -1;
  int stopFd_ = -1;
  int port_ = 0;
  bool started_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<uint64_t> connections_{0}, turnedAway_{0}, turnedAwayPerAddress_{0};
  std::mutex addressesMutex_;
  std::unordered_map<std::string, size_t> addresses_;  // open connections per client address
};
