#pragma once
// A TCP relay on loopback between the report store and the test's PostgreSQL, which a test
// cuts the way a restart or a network would, without touching the database that the other
// tests share.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace servertest {

class TcpProxy {
 public:
  explicit TcpProxy(int targetPort);
  ~TcpProxy();
  TcpProxy(const TcpProxy&) = delete;
  TcpProxy& operator=(const TcpProxy&) = delete;

  int port() const { return port_; }
  // Ends every relayed connection, as a database that shuts down does: the client reads the
  // end of the stream.
  void CloseAll();
  // Leaves every relayed connection looking alive, but resets it as soon as the client
  // sends anything: a connection cut on the way, unseen until it is used.
  void BreakAllUnseen();
  // While down, new connections are closed at once (and CloseAll ends the others).
  void SetDown(bool down);
  // Connections accepted so far.
  int accepted() const { return accepted_.load(); }

 private:
  enum class Command { none, closeAll, breakAll, stop };
  struct Pair {
    int client = -1;
    int server = -1;  // -1 once broken unseen
  };
  void Run();
  void Do(Command command);
  void Accept();
  void ClosePair(Pair& p, bool reset);

  int listenFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  int targetPort_;
  std::vector<Pair> pairs_;
  std::atomic<bool> down_{false};
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  Command command_ = Command::none;
  std::thread thread_;
};

}  // namespace servertest
