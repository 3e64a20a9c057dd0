#pragma once
// A stand-in game server on loopback for the headless game and its tests. It speaks the
// game's protocol (POST timestamp, POST banDoubt, GET health) on a clock the host sets, and
// can be told to fail: down (the port closes, connections are refused), stalled (requests are
// taken and never answered), slow (answers after a delay of wall time) or garbage (time-stamp
// answers that are not numbers). Reports are kept in memory, once per report id.
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class LocalGameServer {
 public:
  enum class Mode { up, down, stall, garbage };

  struct Request {
    std::string method;
    std::string path;
    std::string body;  // the form as sent
  };

  // Listens on 127.0.0.1, on a free port; throws std::runtime_error when it cannot.
  LocalGameServer();
  ~LocalGameServer();
  LocalGameServer(const LocalGameServer&) = delete;
  LocalGameServer& operator=(const LocalGameServer&) = delete;

  // "http://127.0.0.1:PORT/", the base address the game joins paths to.
  std::string BaseUrl() const;
  int port() const { return port_; }

  void SetMode(Mode mode);
  Mode mode() const;
  // Answers wait this long (wall time) before they go out.
  void SetDelay(double seconds);
  // The clock: the time stamp answered is the host's time plus the shift.
  void SetNow(int64_t unixSeconds) { now_ = unixSeconds; }
  void Shift(int64_t seconds) { shift_ += seconds; }
  // Stops the clock at this value (shift included), or lets it run again with nothing.
  void Freeze(std::optional<int64_t> unixSeconds);
  int64_t Now() const;
  // Requests to this path ("/banDoubt") are held unanswered while it is stalled.
  void StallPath(const std::string& path, bool stalled);
  // Reports are answered with this status and body instead, and not stored (a proxy, a
  // misrouted address, a store that refuses); status 0 answers them as usual again.
  void AnswerReports(int status, const std::string& body = "refused");

  // True when a request to this address gets its answer (or its refusal) at once: the server
  // neither holds it (stalled, or the path stalled) nor delays it.
  bool AnswersAtOnce(const std::string& url) const;

  std::vector<Request> requests() const;
  // Stored reports by id, each with its form fields.
  std::map<std::string, std::map<std::string, std::string>> reports() const;
  // Report requests received, resends included.
  int reportPosts() const;
  nlohmann::json StateJson() const;

  static Mode ParseMode(const std::string& name, bool* ok);

 private:
  void Listen();
  void Stop();
  void Hold(const std::string& path);  // a request waits here while the server is stalled or slow

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  Mode mode_ = Mode::up;
  double delay_ = 0;
  bool closing_ = false;
  std::atomic<int64_t> now_{0};
  std::atomic<int64_t> shift_{0};
  std::optional<int64_t> frozen_;
  std::set<std::string> stalledPaths_;
  std::vector<Request> requests_;
  std::map<std::string, std::map<std::string, std::string>> reports_;
  int reportPosts_ = 0;
  int reportStatus_ = 0;
  std::string reportBody_;
};
