/*
 * Carries one client's HTTP bytes over a non-blocking socket, using poll to wait and recv and send
 * to move data. WaitForRequest flushes the previous answer and starts a fresh deadline and byte
 * budget; read then hands out bytes from a small input buffer that Fill tops up. Answers collect
 * in out_ until Flush, which read also calls before it may wait. Failures are kept in flags that a
 * new request does not reset, so a failed connection stays failed, and Close sends what remains
 * before giving up the descriptor.
 */
#include "server/ConnectionStream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A deadline already passed gives a negative duration; poll would take that as "wait forever", so
// it becomes 0. The upper bound keeps the value within int.
int Millis(milliseconds d) { return static_cast<int>(std::clamp<milliseconds::rep>(d.count(), 0, 1 << 30)); }

void Address(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t length = sizeof addr;
  int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &length)
                : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  char host[NI_MAXHOST] = "";
  char service[NI_MAXSERV] = "";
  if (rc != 0 || getnameinfo(reinterpret_cast<sockaddr*>(&addr), length, host, sizeof host, service,
                             sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    // A failed lookup leaves port 0 rather than -1, so the getters take it as cached and do not
    // ask again.
    ip.clear();
    port = 0;
    return;
  }
  ip = host;
  port = std::atoi(service);
}

}  // namespace

ConnectionStream::ConnectionStream(int fd, int stopFd, const Limits& limits)
    : fd_(fd), stopFd_(stopFd), limits_(limits) {
  // Without this budget_ would still be 0 and a first read would count as over the limit.
  BeginRequest();
}

ConnectionStream::~ConnectionStream() {
  // Unsent output is dropped here; only Close flushes it.
  if (fd_ >= 0) ::close(fd_);
}

bool ConnectionStream::Wait(short events, Duration timeout, bool watchStop) const {
  const auto until = Clock::now() + timeout;
  for (;;) {
    pollfd fds[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
    int rc = ::poll(fds, watchStop && stopFd_ >= 0 ? 2 : 1,
                    Millis(std::chrono::duration_cast<milliseconds>(until - Clock::now())));
    // A signal does not restart the wait: the next round polls only for the time left until the
    // fixed end.
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return false;
    if (watchStop && (fds[1].revents & POLLIN)) return false;
    // Hang-up and error events count as ready too, so the recv or send that follows reports them.
    return fds[0].revents != 0;
  }
}

bool ConnectionStream::WaitForRequest(Duration idle) {
  // Bytes of a following request may have arrived with the last one; polling the socket would miss
  // them.
  if (inBegin_ < inEnd_) {
    BeginRequest();
    return true;
  }
  if (readFailed_ || !Flush()) return false;
  if (!Wait(POLLIN, idle, true)) return false;
  // Started after the wait, so idle time between requests does not use up the request's deadline.
  BeginRequest();
  return Fill() > 0;
}

void ConnectionStream::BeginRequest() {
  deadline_ = Clock::now() + limits_.requestTimeout;
  budget_ = limits_.requestBytes;
}

// Reads what the socket has into the empty input buffer. 0 at the end of the stream, -1 on
// an error; waits (within the request's limits) when nothing is there yet.
ssize_t ConnectionStream::Fill() {
  for (;;) {
    ssize_t n = ::recv(fd_, in_, sizeof in_, 0);
    if (n > 0) {
      inBegin_ = 0;
      inEnd_ = static_cast<size_t>(n);
      return n;
    }
    if (n == 0) {
      readFailed_ = true;
      return 0;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      readFailed_ = true;
      return -1;
    }
    const auto now = Clock::now();
    // The shorter limit wins: with a readTimeout of 5000 ms and 3000 ms left to the deadline, it
    // waits 3000 ms.
    if (now >= deadline_ ||
        !Wait(POLLIN, std::min<Duration>(limits_.readTimeout, std::chrono::duration_cast<Duration>(deadline_ - now)),
              true)) {
      readFailed_ = true;
      overLimit_ = true;
      return -1;
    }
  }
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  if (readFailed_) return -1;
  if (budget_ == 0) {
    readFailed_ = true;
    overLimit_ = true;
    return -1;
  }
  if (inBegin_ == inEnd_) {
    // Whatever we answered so far (a "100 Continue") must be out before we wait for more.
    if (!Flush()) return -1;
    ssize_t n = Fill();
    if (n <= 0) return n;
  }
  // May return less than asked: size 1000 with 300 bytes buffered and 200 of budget gives 200.
  size_t n = std::min({size, inEnd_ - inBegin_, budget_});
  std::memcpy(ptr, in_ + inBegin_, n);
  inBegin_ += n;
  budget_ -= n;
  return static_cast<ssize_t>(n);
}

void ConnectionStream::Consume(size_t n) {
  n = std::min(n, inEnd_ - inBegin_);
  inBegin_ += n;
  // Capped because the unsigned budget would otherwise wrap round to a huge value.
  budget_ -= std::min(n, budget_);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (writeFailed_) return -1;
  out_.append(ptr, size);
  if (out_.size() >= 64 * 1024 && !Flush()) return -1;
  // Reports the bytes as written though they may only be gathered; a send failure shows at a later
  // Flush or write.
  return static_cast<ssize_t>(size);
}

bool ConnectionStream::Flush() {
  // One time limit covers the whole output, however many sends it takes.
  const auto until = Clock::now() + limits_.writeTimeout;
  size_t sent = 0;
  while (!writeFailed_ && sent < out_.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE.
    ssize_t n = ::send(fd_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto now = Clock::now();
      // The stop signal is not watched, so an answer under way can still go out during shutdown.
      if (now >= until || !Wait(POLLOUT, std::chrono::duration_cast<Duration>(until - now), false)) {
        writeFailed_ = true;
      }
    } else {
      writeFailed_ = true;
    }
  }
  out_.clear();
  return !writeFailed_;
}

void ConnectionStream::Close() {
  if (fd_ < 0) return;
  Flush();
  ::shutdown(fd_, SHUT_WR);
  // A client we cut short may still be sending; closing with its bytes unread would reset
  // the connection and could destroy the answer that says why. Read on for a moment.
  if (overLimit_ && !writeFailed_) {
    // Time and volume are both bounded, so a client that keeps sending cannot hold the thread
    // here.
    const auto until = Clock::now() + milliseconds(300);
    size_t drained = 0;
    char sink[4096];
    while (drained < 256 * 1024) {
      const auto now = Clock::now();
      if (now >= until || !Wait(POLLIN, std::chrono::duration_cast<Duration>(until - now), true)) break;
      ssize_t n = ::recv(fd_, sink, sizeof sink, 0);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) break;
      if (n > 0) drained += static_cast<size_t>(n);
    }
  }
  ::close(fd_);
  // Makes a second Close, and the destructor, leave the descriptor number alone.
  fd_ = -1;
}

bool ConnectionStream::is_readable() const {
  // Can block for up to readTimeout when nothing is buffered.
  return inBegin_ < inEnd_ || (!readFailed_ && Wait(POLLIN, limits_.readTimeout, true));
}

bool ConnectionStream::is_writable() const { return !writeFailed_; }

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  if (remotePort_ < 0) Address(fd_, true, remoteIp_, remotePort_);
  ip = remoteIp_;
  port = remotePort_;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  if (localPort_ < 0) Address(fd_, false, localIp_, localPort_);
  ip = localIp_;
  port = localPort_;
}
