#pragma once
// One client connection as the HTTP parser reads it. Beyond a plain socket stream it holds
// every request to a deadline and a byte budget, so a client that sends slowly (slowloris)
// or without end (an endless header block) loses its connection instead of holding a thread
// or eating memory, and it wakes up at once when the server stops. Output is gathered and
// sent in one piece per answer.
#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>

class ConnectionStream final : public httplib::Stream {
 public:
  using Duration = std::chrono::milliseconds;
  struct Limits {
    Duration readTimeout{5000};     // longest silence inside a request
    Duration writeTimeout{5000};    // longest a client may leave our answer unread
    Duration requestTimeout{10000};  // from a request's first byte to its last
    size_t requestBytes = 32 * 1024;  // request line, headers and body together
  };

  // Takes over fd (non-blocking); stopFd becomes readable when the server stops.
  ConnectionStream(int fd, int stopFd, const Limits& limits);
  ~ConnectionStream() override;
  ConnectionStream(const ConnectionStream&) = delete;
  ConnectionStream& operator=(const ConnectionStream&) = delete;

  // Waits up to idle for the first byte of the next request, then starts that request's
  // clock and byte count. False when the client went away, stayed silent, or the server stops.
  bool WaitForRequest(Duration idle);
  // Sends what the answer wrote. False when the client does not take it in time.
  bool Flush();
  // A limit was crossed or the socket failed: the connection must end after this answer.
  bool failed() const { return readFailed_ || writeFailed_; }
  // What has arrived and is not read yet, and taking the first n bytes of it as read, for
  // requests answered without cpp-httplib.
  std::string_view Buffered() const { return std::string_view(in_ + inBegin_, inEnd_ - inBegin_); }
  void Consume(size_t n);
  // The answer refuses a request whose body may still be on the way: Close reads on a
  // moment, as after a limit.
  void ExpectUnreadInput() { overLimit_ = true; }
  // Ends the connection politely: sends what is left, closes our side and reads what the
  // client still sends for a moment, so that our last answer is not lost to a reset.
  void Close();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  // Waits for the socket (POLLIN or POLLOUT) or the stop signal; true when the socket is ready.
  bool Wait(short events, Duration timeout, bool watchStop) const;
  void BeginRequest();
  ssize_t Fill();

  int fd_;
  int stopFd_;
  Limits limits_;
  std::chrono::steady_clock::time_point deadline_;
  size_t budget_ = 0;
  bool readFailed_ = false;   // nothing more will be read: the end, an error or a limit
  bool overLimit_ = false;    // a limit cut the request short: the client may still send
  bool writeFailed_ = false;
  // The addresses do not change; cpp-httplib asks for both at every request.
  mutable std::string remoteIp_, localIp_;
  mutable int remotePort_ = -1, localPort_ = -1;
  char in_[4096];
  size_t inBegin_ = 0, inEnd_ = 0;
  std::string out_;
};
