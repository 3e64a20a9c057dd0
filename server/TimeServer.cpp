/*
 * Listens on a TCP port and serves each connection on a pool thread. Start opens the socket, the
 * stop event and the pool, then runs AcceptLoop on its own thread; that loop hands each accepted
 * connection to Serve or turns it away with a fixed answer. Serve reads requests in turn and lets
 * the router answer them. Stop raises the event, which wakes the accept loop and is also given to
 * each connection's stream, and then takes things down in the reverse order of their use.
 */
#include "server/TimeServer.h"

#include "server/WorkerPool.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Once, and again at every power of ten, so that a flood does not flood the log too.
bool AtPowerOfTen(uint64_t count) {
  for (uint64_t n = count; n >= 10; n /= 10) {
    if (n % 10 != 0) return false;
  }
  return true;
}

// Tries to send just once: accepted sockets are non-blocking, so a slow client cannot hold up the
// accept thread that calls this. MSG_NOSIGNAL keeps a client that has already gone from raising
// SIGPIPE.
void SendAndClose(int fd, const char* answer, size_t size) {
  (void)!::send(fd, answer, size, MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

// The client's address as bytes, an IPv4 address seen through IPv6 as itself.
std::string AddressKey(const sockaddr_storage& peer) {
  if (peer.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    const auto* bytes = reinterpret_cast<const char*>(a.s6_addr);
    // A mapped address has 12 bytes of prefix and then the four IPv4 bytes. Dropping the prefix
    // gives a client the same key whether it came in over an IPv4 or an IPv6 socket.
    return IN6_IS_ADDR_V4MAPPED(&a) ? std::string(bytes + 12, 4) : std::string(bytes, 16);
  }
  if (peer.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
    return std::string(reinterpret_cast<const char*>(&a), 4);
  }
  return {};
}

}  // namespace

TimeServer::TimeServer(ReportStore& store, const Clock& clock, Options options)
    : store_(store), clock_(clock), options_(std::move(options)) {
  // Reads options_ and not the parameter, which has been moved from by now.
  router_ = std::make_unique<RequestRouter>(
      store_, clock_, options_.keepAliveRequests,
      std::chrono::duration_cast<std::chrono::seconds>(options_.keepAliveTimeout), options_.reportLimits,
      options_.webRoot);
}

TimeServer::~TimeServer() { Stop(); }

// Throws when it cannot listen. started_ is still false then, so Stop and the destructor have
// nothing to do.
void TimeServer::Start() {
  if (started_) throw std::logic_error("TimeServer::Start called twice");
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(options_.port);
  if (int rc = getaddrinfo(options_.address.c_str(), service.c_str(), &hints, &found); rc != 0) {
    throw std::runtime_error(fmt::format("cannot use address {0}: {1}", options_.address, gai_strerror(rc)));
  }
  std::string why = "no usable address";
  // The first address that can be both bound and listened on wins; if none can, the message
  // carries the error of the last one tried.
  for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
    // Non-blocking, because a client may vanish between poll and accept4; a blocking accept would
    // then hang and miss the stop event.
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      why = std::strerror(errno);
      continue;
    }
    int one = 1;
    // Lets a restarted server bind while connections of the previous run are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      why = std::strerror(errno);
      ::close(fd);
      continue;
    }
    listenFd_ = fd;
  }
  freeaddrinfo(found);
  if (listenFd_ < 0) {
    throw std::runtime_error(fmt::format("cannot listen on {0} port {1}: {2}", options_.address, options_.port, why));
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // With port 0 the system picks a free port, so the real one is read back for the log and
  // BaseUrl.
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                            : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  // Stop writes it once and the accept loop only polls it, without reading, so it stays readable
  // for whoever polls it later.
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    throw std::runtime_error(fmt::format("cannot make an event descriptor: {0}", std::strerror(errno)));
  }
  // The pool must exist before the accept thread starts, since that thread may submit a connection
  // at once.
  pool_ = std::make_unique<WorkerPool>(options_.startThreads, options_.maxConnections);
  started_ = true;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  spdlog::info("serving on {0} port {1}; reports go to {2}", options_.address, port_, store_.Describe());
  if (options_.webRoot) spdlog::info("serving the files of {0}", options_.webRoot->root().string());
  // A store that does not work yet is said once here; time stamps are served all the same.
  router_->CheckStore();
}

void TimeServer::Stop() {
  // The exchange lets one caller through; a later or concurrent call returns at once, without
  // waiting for the first to finish.
  if (!started_ || stopping_.exchange(true)) return;
  uint64_t one = 1;
  (void)!::write(stopFd_, &one, sizeof one);
  // The thread must have ended before its socket is closed, or it could poll a descriptor number
  // that has been given to something else. stopFd_ outlives the pool for the same reason:
  // connections still use it.
  acceptThread_.join();
  ::close(listenFd_);
  pool_->Shutdown();
  ::close(stopFd_);
  spdlog::info("stopped after {0} connections", connections_.load());
}

// An IPv6 address needs brackets in a URL to keep its colons apart from the port's. The port is
// the one found by Start.
std::string TimeServer::BaseUrl() const {
  const bool v6 = options_.address.find(':') != std::string::npos;
  return fmt::format("http://{0}{1}{2}:{3}/", v6 ? "[" : "", options_.address, v6 ? "]" : "", port_);
}

const ServerMetrics& TimeServer::metrics() const { return router_->metrics(); }

TimeServer::Counters TimeServer::counters() const {
  Counters c;
  // Fills the inherited part from the router; the server's own counters follow. Each is read
  // separately, so they may be slightly out of step under load.
  static_cast<RequestRouter::Counters&>(c) = router_->counters();
  c.connections = connections_.load();
  c.turnedAway = turnedAway_.load();
  c.turnedAwayPerAddress = turnedAwayPerAddress_.load();
  return c;
}

void TimeServer::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    // After EINTR both revents are still 0 from the initialisation, so the checks below fall
    // through to another round.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
      spdlog::error("poll on the listening socket: {0}", std::strerror(errno));
      return;
    }
    // Checked before the listening socket, so that a steady stream of new clients cannot delay a
    // stop.
    if (fds[1].revents & POLLIN) return;
    if (!(fds[0].revents & POLLIN)) continue;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: wait a little for connections to end rather than spin.
        spdlog::warn("cannot accept a connection: {0}", std::strerror(errno));
        // Polls the stop event alone: the waiting client keeps the listening socket readable, so
        // including it would end the pause at once. A stop still cuts the 100 ms short.
        pollfd stop{stopFd_, POLLIN, 0};
        ::poll(&stop, 1, 100);
      }
      continue;
    }
    connections_.fetch_add(1, std::memory_order_relaxed);
    router_->metrics().ConnectionAccepted();
    int one = 1;
    // Sends small answers at once instead of holding them back for the acknowledgement of earlier
    // data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // 0 means no limit per address, and the table of addresses is not touched.
    if (options_.maxConnectionsPerAddress == 0) {
      if (!pool_->TrySubmit([this, fd] { Serve(fd); })) TurnAway(fd);
      continue;
    }
    std::string address = AddressKey(peer);
    // The place is taken before the pool is asked and must be given back exactly once: by the
    // worker after Serve, or below when the pool refuses the task.
    if (!EnterAddress(address)) {
      TurnAwayFromAddress(fd);
    } else if (!pool_->TrySubmit([this, fd, address] {
                 Serve(fd);
                 LeaveAddress(address);
               })) {
      LeaveAddress(address);
      TurnAway(fd);
    }
  }
}

bool TimeServer::EnterAddress(const std::string& address) {
  std::lock_guard lock(addressesMutex_);
  // Creates the entry with 0 when the address is new. The limit is above 0 here, so a new entry
  // always passes and is raised to 1; with a limit of 2 the third connection is refused.
  size_t& open = addresses_[address];
  if (open >= options_.maxConnectionsPerAddress) return false;
  ++open;
  return true;
}

void TimeServer::LeaveAddress(const std::string& address) {
  std::lock_guard lock(addressesMutex_);
  auto it = addresses_.find(address);
  // Erasing at zero keeps the table to addresses with open connections, so it does not grow with
  // every client ever seen.
  if (it != addresses_.end() && --it->second == 0) addresses_.erase(it);
}

// Lets no exception from the stream or the router out: ConnectionClosed below and the caller's
// LeaveAddress must run however the connection ends, or the gauge and the address's count would
// stay too high.
void TimeServer::Serve(int fd) {
  ServerMetrics& metrics = router_->metrics();
  metrics.ConnectionOpened();
  try {
    ConnectionStream stream(fd, stopFd_, options_.limits);
    std::string answer;
    for (size_t n = 0; n < options_.keepAliveRequests && !stopping_.load(); ++n) {
      // The first request gets the read timeout, later ones the keep-alive timeout, which bounds
      // how long an idle client holds a thread.
      if (!stream.WaitForRequest(n == 0 ? options_.limits.readTimeout : options_.keepAliveTimeout)) break;
      // Known before answering, because the router needs it for the answer: with keepAliveRequests
      // at 100, the request with n = 99 is the last.
      const bool last = n + 1 == options_.keepAliveRequests || stopping_.load();
      // Most requests are time stamps; those need no cpp-httplib.
      answer.clear();
      // 0 means that this is not a request for the short path, and the general one below takes it.
      // Otherwise only the bytes used are consumed, so a request sent right behind stays in the
      // buffer.
      if (const size_t used = router_->ServeTimestamp(stream.Buffered(), last, answer)) {
        stream.Consume(used);
        stream.write(answer.data(), answer.size());
        if (!stream.Flush() || last) break;
        continue;
      }
      bool clientClosed = false;
      bool unreadInput = false;
      const bool ok = router_->Serve(stream, last, clientClosed, unreadInput);
      if (unreadInput) stream.ExpectUnreadInput();
      if (!stream.Flush() || !ok || clientClosed || stream.failed()) break;
    }
    stream.Close();
  } catch (const std::exception& e) {
    spdlog::error("connection ended by an error: {0}", e.what());
  } catch (...) {
    spdlog::error("connection ended by an unknown error");
  }
  metrics.ConnectionClosed();
}

void TimeServer::TurnAway(int fd) {
  const uint64_t count = turnedAway_.fetch_add(1, std::memory_order_relaxed) + 1;
  router_->metrics().Refused(ServerMetrics::Refusal::serverBusy);
  if (AtPowerOfTen(count)) {
    spdlog::warn("{0} connection(s) turned away so far: all {1} connections are busy", count, options_.maxConnections);
  }
  // Content-Length must match the body, here 22 bytes; change both together. The size passed on is
  // one less than the array's, to leave out the closing NUL.
  static constexpr char kBusy[] =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 22\r\n"
      "Retry-After: 1\r\nConnection: close\r\n\r\nserver busy, try again";
  SendAndClose(fd, kBusy, sizeof kBusy - 1);
}

void TimeServer::TurnAwayFromAddress(int fd) {
  const uint64_t count = turnedAwayPerAddress_.fetch_add(1, std::memory_order_relaxed) + 1;
  router_->metrics().Refused(ServerMetrics::Refusal::connectionsPerAddress);
  if (AtPowerOfTen(count)) {
    spdlog::warn("{0} connection(s) turned away so far: {1} connections from one address are open",
                 count, options_.maxConnectionsPerAddress);
  }
  // The body is 38 bytes, and Content-Length has to follow any change to it.
  static constexpr char kTooMany[] =
      "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 38\r\n"
      "Retry-After: 5\r\nConnection: close\r\n\r\ntoo many connections from this address";
  SendAndClose(fd, kTooMany, sizeof kTooMany - 1);
}
