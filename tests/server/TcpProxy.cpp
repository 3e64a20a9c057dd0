/*
 * Relays bytes between loopback clients and a target port, on one thread that polls the sockets
 * and owns the pairs while it runs. Closing or breaking connections goes through Do, which posts a
 * command, wakes the poll through an eventfd and blocks until Run has carried it out. SetDown and
 * the accepted count are plain atomics and wait for nothing. The sockets and the eventfd exist
 * before the thread starts, and are closed after it is joined.
 */
#include "TcpProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace servertest {

namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

// Sends all of it; loopback takes a database's small messages at once.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; a SIGPIPE would end the whole
    // test process.
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

TcpProxy::TcpProxy(int targetPort) : targetPort_(targetPort) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back for port().
  sockaddr_in addr = Loopback(0);
  socklen_t length = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    throw std::runtime_error("the test's TCP relay cannot listen");
  }
  port_ = ntohs(addr.sin_port);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

TcpProxy::~TcpProxy() {
  Do(Command::stop);
  thread_.join();
  // After the join no other thread uses the pairs. Those that stop already closed hold -1 and are
  // skipped.
  for (auto& p : pairs_) ClosePair(p, false);
  ::close(listenFd_);
  ::close(wakeFd_);
}

void TcpProxy::CloseAll() { Do(Command::closeAll); }
void TcpProxy::BreakAllUnseen() { Do(Command::breakAll); }
void TcpProxy::SetDown(bool down) { down_ = down; }

// Hands the command to the relay's thread and waits until it is carried out.
void TcpProxy::Do(Command command) {
  std::unique_lock lock(mutex_);
  command_ = command;
  uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof one);
  done_.wait(lock, [&] { return command_ == Command::none; });
}

void TcpProxy::ClosePair(Pair& p, bool reset) {
  if (reset && p.client >= 0) {
    // Lingering for zero seconds makes close send a reset, so the client sees an error and not the
    // end of the stream.
    linger now{1, 0};
    setsockopt(p.client, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  }
  if (p.client >= 0) ::close(p.client);
  if (p.server >= 0) ::close(p.server);
  p.client = p.server = -1;
}

void TcpProxy::Accept() {
  int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  // Counted before the down check, so connections turned away while down are included.
  ++accepted_;
  if (down_) {
    ::close(client);
    return;
  }
  int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr = Loopback(targetPort_);
  if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (server >= 0) ::close(server);
    ::close(client);
    return;
  }
  int one = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  pairs_.push_back({client, server});
}

void TcpProxy::Run() {
  char buffer[16384];
  for (;;) {
    // Slot 0 is the listener and 1 the eventfd; pair i has slots 2 + 2i and 3 + 2i, so pair 1 has
    // 4 and 5. The list is rebuilt each round to match pairs_.
    std::vector<pollfd> fds = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (const auto& p : pairs_) {
      fds.push_back({p.client, POLLIN, 0});
      fds.push_back({p.server, POLLIN, 0});  // -1 (broken) is left out by poll
    }
    if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
      uint64_t value;
      (void)!::read(wakeFd_, &value, sizeof value);
      std::lock_guard lock(mutex_);
      const Command command = command_;
      for (auto& p : pairs_) {
        if (command == Command::closeAll || command == Command::stop) ClosePair(p, false);
        // The client's socket stays open and polled; its next bytes find no server and lead to the
        // reset below.
        if (command == Command::breakAll && p.server >= 0) {
          ::close(p.server);
          p.server = -1;
        }
      }
      command_ = Command::none;
      done_.notify_all();
      if (command == Command::stop) return;
      if (command == Command::closeAll) pairs_.clear();
      // The poll results are older than the command and may belong to closed sockets, so poll
      // again first.
      continue;
    }
    for (size_t i = 0; i < pairs_.size(); ++i) {
      Pair& p = pairs_[i];
      const short fromClient = fds[2 + 2 * i].revents;
      const short fromServer = fds[3 + 2 * i].revents;
      if (fromClient) {
        ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
        if (n <= 0 || p.server < 0 || !SendAll(p.server, buffer, static_cast<size_t>(n))) {
          // Data for a broken server resets the client: n = 5 with server -1 gives true. A client
          // that has closed (n = 0) gets a plain close.
          ClosePair(p, n > 0 && p.server < 0);
          continue;
        }
      }
      if (fromServer && p.server >= 0) {
        ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
        if (n <= 0 || !SendAll(p.client, buffer, static_cast<size_t>(n))) ClosePair(p, false);
      }
    }
    // Pairs are removed and added only after the loop, since either would shift or outrun the
    // slots of this round.
    std::erase_if(pairs_, [](const Pair& p) { return p.client < 0; });
    if (fds[0].revents & POLLIN) Accept();
  }
}

}  // namespace servertest
