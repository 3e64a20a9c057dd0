#pragma once
// A closed-loop HTTP load on loopback: a fixed number of keep-alive connections, each sending
// its next request as soon as the answer to the last one is in, until a fixed number of
// requests is done. A few threads drive the connections with epoll, so the load generator
// costs few cores next to the server it measures. It stops by itself (request count and a
// time limit).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LoadResult {
  uint64_t answered = 0;   // answers with status 200
  uint64_t failed = 0;     // other statuses, or a connection lost with a request on it
  double seconds = 0;
  std::vector<uint32_t> latencyMicros;  // one per answered request
  double RequestsPerSecond() const { return seconds > 0 ? static_cast<double>(answered) / seconds : 0; }
  // q in [0, 1]; in milliseconds.
  double LatencyQuantile(double q);
};

struct LoadPlan {
  int port = 0;
  int connections = 64;
  uint64_t requests = 200000;
  int threads = 4;
  std::chrono::seconds timeLimit{60};
  // The raw HTTP request number i (0, 1, ...); it must not ask to close the connection.
  std::function<std::string(uint64_t)> request;
};

LoadResult RunLoad(const LoadPlan& plan);
