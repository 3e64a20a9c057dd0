// Raw bytes through the whole request path: cpp-httplib's request line, header and body
// reading, our routing and checks, and the answer, as on one connection that carries the
// bytes and then ends. Every answer must be well formed and never a 500.
#include "server/RequestRouter.h"
#include "server/SystemClock.h"

#include <algorithm>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

class MemoryStore final : public ReportStore {
 public:
  Outcome Store(const Report& r) override {
    std::lock_guard lock(mutex_);
    return reports_.emplace(r.reportId, r).second ? Outcome::stored : Outcome::alreadyStored;
  }
  std::optional<Report> Find(const std::string& id) override {
    std::lock_guard lock(mutex_);
    auto it = reports_.find(id);
    return it == reports_.end() ? std::nullopt : std::optional<Report>(it->second);
  }
  int64_t Count() override {
    std::lock_guard lock(mutex_);
    return static_cast<int64_t>(reports_.size());
  }
  bool Healthy() override { return true; }
  std::string Describe() const override { return "memory"; }
  // Keeps a long run's memory flat.
  void Trim() {
    std::lock_guard lock(mutex_);
    if (reports_.size() > 10000) reports_.clear();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Report> reports_;
};

// The client's bytes, then the end of the stream; the answers are collected.
class MemoryStream final : public httplib::Stream {
 public:
  explicit MemoryStream(std::string_view in) : in_(in) {}
  bool is_readable() const override { return at_ < in_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    size_t n = std::min(size, in_.size() - at_);
    std::memcpy(ptr, in_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return 0; }
  std::string out;

 private:
  std::string_view in_;
  size_t at_ = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryStore store;
  static RequestRouter router(store, SystemClock::Instance(), 100, std::chrono::seconds(5));
  store.Trim();
  MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int n = 0; n < 100; ++n) {
    const size_t before = stream.out.size();
    bool closed = false;
    const bool ok = router.Serve(stream, n == 99, closed);
    if (stream.out.size() > before) {
      std::string_view answer(stream.out.data() + before, stream.out.size() - before);
      Check(answer.substr(0, 9) == "HTTP/1.1 " && answer.size() >= 12);
      Check(answer[9] >= '1' && answer[9] <= '5');
      Check(answer.substr(9, 3) != "500");
      Check(answer.find("\r\n\r\n") != std::string_view::npos);
    }
    if (!ok || closed) break;
  }
  return 0;
}
