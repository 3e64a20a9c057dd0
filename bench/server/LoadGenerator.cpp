/*
 * Sends a set number of HTTP requests over loopback and collects counts, latencies and elapsed
 * time. RunLoad splits the connections over threads, each with its own epoll set; while running
 * they share an atomic request counter, the plan and the deadline, and at the end each merges its
 * result under a mutex. A connection first waits to become writable, then alternates between
 * sending a request and reading its answer, until the request numbers run out. One that is lost or
 * closed by the server is replaced.
 */
#include "LoadGenerator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

// One slot per connection. busy separates connecting from waiting for an answer, and replacing the
// whole struct on reconnect drops half-sent and half-read data.
struct Connection {
  int fd = -1;
  std::string out;
  size_t sent = 0;
  std::string in;
  SteadyClock::time_point started;
  bool busy = false;  // a request is out and its answer not yet in
};

// Starts a non-blocking connect, so EINPROGRESS counts as success and the socket turning writable
// tells the event loop that the attempt has ended.
int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Length of one complete answer at the start of in (0: not complete yet), its status, and
// whether it closes the connection.
size_t Answer(const std::string& in, int& status, bool& closes) {
  // head leaves out the four bytes of the blank line, hence the + 4 below: headers of 80 bytes
  // with a body of 20 need 104 bytes.
  size_t head = in.find("\r\n\r\n");
  if (head == std::string::npos) return 0;
  status = in.size() > 12 ? std::atoi(in.c_str() + 9) : 0;
  size_t length = 0;
  auto lower = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string headers = lower(in.substr(0, head));
  if (size_t at = headers.find("\r\ncontent-length:"); at != std::string::npos) {
    length = std::strtoul(headers.c_str() + at + 17, nullptr, 10);
  }
  closes = headers.find("\r\nconnection: close") != std::string::npos;
  return in.size() >= head + 4 + length ? head + 4 + length : 0;
}

}  // namespace

double LoadResult::LatencyQuantile(double q) {
  if (latencyMicros.empty()) return 0;
  // Four samples give index 2 for q = 0.5; q = 1 would give 4 and is clamped to 3.
  size_t k = std::min(latencyMicros.size() - 1, static_cast<size_t>(q * static_cast<double>(latencyMicros.size())));
  // One rank needs no full sort, but the samples are reordered, so the method cannot be const.
  std::nth_element(latencyMicros.begin(), latencyMicros.begin() + static_cast<long>(k), latencyMicros.end());
  return latencyMicros[k] / 1000.0;
}

LoadResult RunLoad(const LoadPlan& plan) {
  std::atomic<uint64_t> next{0};
  std::mutex merge;
  LoadResult total;
  const auto start = SteadyClock::now();
  const auto deadline = start + plan.timeLimit;

  auto drive = [&](int count) {
    LoadResult mine;
    mine.latencyMicros.reserve(plan.requests / static_cast<uint64_t>(plan.threads) + 16);
    int ep = epoll_create1(EPOLL_CLOEXEC);
    std::vector<Connection> conns(static_cast<size_t>(count));
    int active = 0;
    auto arm = [&](size_t i, uint32_t events, int op) {
      epoll_event ev{};
      ev.events = events;
      ev.data.u64 = i;
      epoll_ctl(ep, op, conns[i].fd, &ev);
    };
    // Starts request number n on connection i, or retires the connection when all are taken.
    auto send = [&](size_t i) {
      Connection& c = conns[i];
      // The counter hands out each number once across the threads, so a failed request is not sent
      // again. plan.request may therefore run on several threads at once.
      uint64_t n = next.fetch_add(1);
      if (n >= plan.requests) {
        ::close(c.fd);
        c.fd = -1;
        --active;
        return;
      }
      c.out = plan.request(n);
      c.sent = 0;
      c.busy = true;
      // Set once the text is built and the connection is up, so latency covers neither;
      // reconnecting shows only in the total time.
      c.started = SteadyClock::now();
      ssize_t w = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
      if (w > 0) c.sent = static_cast<size_t>(w);
      // EPOLLOUT stays armed only while bytes remain. The set is level-triggered, so a writable
      // socket would otherwise wake the loop constantly.
      arm(i, c.sent < c.out.size() ? EPOLLIN | EPOLLOUT : EPOLLIN, EPOLL_CTL_MOD);
    };
    auto reconnect = [&](size_t i) {
      Connection& c = conns[i];
      if (c.fd >= 0) {
        epoll_ctl(ep, EPOLL_CTL_DEL, c.fd, nullptr);
        ::close(c.fd);
      }
      c = Connection{};
      c.fd = Connect(plan.port);
      if (c.fd < 0) {
        --active;
        return false;
      }
      arm(i, EPOLLOUT, EPOLL_CTL_ADD);
      return true;
    };
    for (size_t i = 0; i < conns.size(); ++i) {
      ++active;
      reconnect(i);
    }
    std::vector<epoll_event> events(64);
    char buf[16384];
    while (active > 0 && SteadyClock::now() < deadline) {
      // The 100 ms timeout lets the loop notice the deadline even when no socket has an event.
      int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 100);
      for (int e = 0; e < n; ++e) {
        size_t i = events[static_cast<size_t>(e)].data.u64;
        Connection& c = conns[i];
        if (c.fd < 0) continue;
        if (!c.busy) {  // connected: first request
          send(i);
          continue;
        }
        if (c.sent < c.out.size()) {
          ssize_t w = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
          if (w > 0) c.sent += static_cast<size_t>(w);
          if (c.sent == c.out.size()) arm(i, EPOLLIN, EPOLL_CTL_MOD);
        }
        ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
          ++mine.failed;  // lost with a request on it
          if (reconnect(i)) continue;
          continue;
        }
        if (r > 0) c.in.append(buf, static_cast<size_t>(r));
        int status = 0;
        bool closes = false;
        if (size_t length = Answer(c.in, status, closes); length > 0) {
          const auto micros =
              std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - c.started).count();
          if (status == 200) {
            ++mine.answered;
            mine.latencyMicros.push_back(static_cast<uint32_t>(micros));
          } else {
            ++mine.failed;
          }
          c.in.erase(0, length);
          c.busy = false;
          if (closes) {
            reconnect(i);  // its EPOLLOUT starts the next request
          } else {
            send(i);
          }
        }
      }
    }
    // Requests still out at the deadline count as neither answered nor failed.
    for (auto& c : conns) {
      if (c.fd >= 0) ::close(c.fd);
    }
    ::close(ep);
    std::lock_guard lock(merge);
    total.answered += mine.answered;
    total.failed += mine.failed;
    total.latencyMicros.insert(total.latencyMicros.end(), mine.latencyMicros.begin(), mine.latencyMicros.end());
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < plan.threads; ++t) {
    // The remainder goes to the first threads: 10 connections on 4 threads become 3, 3, 2 and 2.
    int count = plan.connections / plan.threads + (t < plan.connections % plan.threads ? 1 : 0);
    threads.emplace_back(drive, count);
  }
  for (auto& t : threads) t.join();
  total.seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
  return total;
}
