/*
 * Answers the game's time-stamp and report requests from an HTTP server on a background thread,
 * and can fail them on demand. Listen registers the routes and starts the thread, Stop releases
 * held requests and joins it, and SetMode switches between the two when the server goes down or
 * comes back. Handlers run on the HTTP library's own threads, so the mode, delay, request log and
 * reports they share with the host are guarded by mutex_, while the running clock is a pair of
 * atomics. A handler records its request first and waits in Hold before answering; AnswersAtOnce
 * applies the same conditions without waiting.
 */
#include "LocalGameServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// Once the log is full, later requests are dropped from it and the earliest stay, but reportPosts_
// goes on counting.
constexpr size_t kMaxLoggedRequests = 1000;

const char* ModeName(LocalGameServer::Mode m) {
  switch (m) {
    case LocalGameServer::Mode::up:
      return "up";
    case LocalGameServer::Mode::down:
      return "down";
    case LocalGameServer::Mode::stall:
      return "stall";
    case LocalGameServer::Mode::garbage:
      return "garbage";
  }
  return "up";
}

bool ValidReportId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  // isalnum is undefined for negative values, which a plain char above 127 can be, hence the cast.
  return std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

}  // namespace

// Matches against ModeName, so the names read and printed stay the same. A new mode has to be
// added to this list as well. The caller must look at ok, since an unknown name also returns up.
LocalGameServer::Mode LocalGameServer::ParseMode(const std::string& name, bool* ok) {
  for (Mode m : {Mode::up, Mode::down, Mode::stall, Mode::garbage}) {
    if (name == ModeName(m)) {
      *ok = true;
      return m;
    }
  }
  *ok = false;
  return Mode::up;
}

LocalGameServer::LocalGameServer() { Listen(); }

LocalGameServer::~LocalGameServer() { Stop(); }

std::string LocalGameServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LocalGameServer::Listen() {
  auto server = std::make_unique<httplib::Server>();
  // One request per connection: a server set down must not go on answering old connections.
  server->set_keep_alive_max_count(1);
  server->set_payload_max_length(16 * 1024);
  auto record = [this](const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    if (requests_.size() < kMaxLoggedRequests) requests_.push_back({req.method, req.path, req.body});
  };
  server->Post("/timestamp", [this, record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    Hold(req.path);
    if (mode() == Mode::garbage) {
      res.set_content("not a time stamp", "text/plain");
    } else {
      res.set_content(std::to_string(Now()), "text/plain");
    }
  });
  server->Post("/banDoubt", [this, record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    const std::string id = req.get_param_value("reportId");
    const std::string kind = req.get_param_value("kind");
    int count = 0;
    // stoi throws on an empty, non-numeric or overflowing count; the resulting 0 fails the count >
    // 0 test below.
    try {
      count = std::stoi(req.get_param_value("count"));
    } catch (...) {
      count = 0;
    }
    bool sound = ValidReportId(id) && !req.get_param_value("name").empty() && count > 0 &&
                 (kind == "int" || kind == "long" || kind == "bigint" || kind == "string");
    {
      // This block must end before Hold, which locks the same non-recursive mutex.
      std::lock_guard lock(mutex_);
      ++reportPosts_;
      if (reportStatus_ != 0) {
        res.status = reportStatus_;
        res.set_content(reportBody_, "text/plain");
        return;
      }
      if (!sound) {
        res.status = 400;
        res.set_content("bad report", "text/plain");
        return;
      }
      // The first report with an id wins: a resend is answered ok but leaves the stored fields as
      // they were.
      if (!reports_.count(id)) {
        auto& fields = reports_[id];
        for (const auto& [k, v] : req.params) fields[k] = v;
      }
    }
    // Stored before the answer: a held or lost answer leaves a report the server has.
    Hold(req.path);
    res.set_content("ok", "text/plain");
  });
  server->Get("/health", [record](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content("ok", "text/plain");
  });
  // Only the first call picks a free port. Coming back from down binds the same one again, so the
  // base address the game already holds stays valid.
  if (port_ == 0) {
    port_ = server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the local game server cannot listen on loopback");
  } else if (!server->bind_to_port("127.0.0.1", port_)) {
    throw std::runtime_error("the local game server cannot listen on port " + std::to_string(port_) + " again");
  }
  // The thread keeps a bare pointer, which stays good because Stop joins the thread before it
  // destroys the server.
  httplib::Server* raw = server.get();
  server_ = std::move(server);
  thread_ = std::thread([raw] { raw->listen_after_bind(); });
  // A stop before the loop runs would be missed and leave the thread listening for ever.
  for (int i = 0; i < 5000 && !raw->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LocalGameServer::Stop() {
  if (!server_) return;
  {
    std::lock_guard lock(mutex_);
    // Set before the server is stopped, because the listening thread ends only after its handlers
    // return, and one held in a stall would otherwise block the join for ever.
    closing_ = true;
  }
  wake_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  // Cleared only after the join, when no old handler can still need it; left true, it would let
  // requests to the next server pass straight through Hold.
  std::lock_guard lock(mutex_);
  closing_ = false;
}

// Waits out the delay, then any stall. The delay is read once on arrival, so a later SetDelay does
// not change a request already waiting. With a delay of 2 s and a stall lifted 5 s after arrival,
// the answer goes out at 5 s, not 7.
void LocalGameServer::Hold(const std::string& path) {
  std::unique_lock lock(mutex_);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(delay_));
  wake_.wait_until(lock, until, [this] { return closing_; });
  wake_.wait(lock, [this, &path] { return closing_ || (mode_ != Mode::stall && !stalledPaths_.count(path)); });
}

bool LocalGameServer::AnswersAtOnce(const std::string& url) const {
  // The path is what follows the base address ("http://127.0.0.1:PORT/banDoubt" -> "/banDoubt").
  std::string path = url;
  // Skipping the three characters of "://" finds the slash that ends the host. An address with no
  // path counts as "/", and the query is cut because stalled paths are compared without one.
  if (auto scheme = path.find("://"); scheme != std::string::npos) {
    auto slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  if (auto query = path.find('?'); query != std::string::npos) path.resize(query);
  std::lock_guard lock(mutex_);
  return delay_ <= 0 && mode_ != Mode::stall && !stalledPaths_.count(path);
}

void LocalGameServer::StallPath(const std::string& path, bool stalled) {
  {
    std::lock_guard lock(mutex_);
    if (stalled) {
      stalledPaths_.insert(path);
    } else {
      stalledPaths_.erase(path);
    }
  }
  wake_.notify_all();
}

void LocalGameServer::AnswerReports(int status, const std::string& body) {
  std::lock_guard lock(mutex_);
  reportStatus_ = status;
  reportBody_ = body;
}

void LocalGameServer::Freeze(std::optional<int64_t> unixSeconds) {
  std::lock_guard lock(mutex_);
  frozen_ = unixSeconds;
}

// A frozen value hides both the host's time and the shift. A shift made meanwhile still adds up,
// and shows once the clock runs again.
int64_t LocalGameServer::Now() const {
  {
    std::lock_guard lock(mutex_);
    if (frozen_) return *frozen_;
  }
  return now_ + shift_;
}

void LocalGameServer::SetMode(Mode mode) {
  Mode old;
  {
    std::lock_guard lock(mutex_);
    old = mode_;
    mode_ = mode;
  }
  // Wakes held requests so that they test the new mode. The lock is already released here, as Stop
  // takes it itself.
  wake_.notify_all();
  if (mode == Mode::down && old != Mode::down) Stop();
  if (mode != Mode::down && old == Mode::down) Listen();
}

LocalGameServer::Mode LocalGameServer::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

void LocalGameServer::SetDelay(double seconds) {
  {
    std::lock_guard lock(mutex_);
    delay_ = std::max(seconds, 0.0);
  }
  wake_.notify_all();
}

std::vector<LocalGameServer::Request> LocalGameServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::map<std::string, std::map<std::string, std::string>> LocalGameServer::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

int LocalGameServer::reportPosts() const {
  std::lock_guard lock(mutex_);
  return reportPosts_;
}

nlohmann::json LocalGameServer::StateJson() const {
  std::lock_guard lock(mutex_);
  // Reads the fields directly, since mode() and Now() would lock mutex_ a second time.
  return {{"url", BaseUrl()},   {"mode", ModeName(mode_)},     {"delay", delay_},         {"now", frozen_ ? *frozen_ : now_ + shift_},
          {"shift", shift_.load()}, {"requests", requests_.size()}, {"reports", reports_.size()}, {"reportPosts", reportPosts_}};
}
