// libFuzzer: the server's time-stamp answer and the file of waiting anti-tamper reports.
// A time is a positive count that reads back as the answer's digits; a read report file only
// ever yields reports that can be sent as they are, and what is written reads back the same.
#include "net/PendingReports.h"
#include "net/TimeStamp.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and libFuzzer
// records the abort as a crash with its input.
void Require(bool ok) {
  if (!ok) std::abort();
}

// Set up once, on the first call: the process id in the name keeps parallel fuzzing processes out
// of each other's files, and the log sink is replaced by one that drops every line.
std::filesystem::path Folder() {
  static const std::filesystem::path dir = [] {
    auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    auto d = base / ("drillstone-net-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    engine::log::SetSink([](engine::log::Level, std::string_view, void*) {}, nullptr);
    return d;
  }();
  return dir;
}

// Rebuilds the expected digits from the raw body: " 007\n" is trimmed to "007", then to "7", which
// must equal the parsed 7. An accepted sign or trailing letter would abort here.
void Answer(const std::string& body) {
  auto v = TimeStamp::ParseAnswer(body);
  if (!v) return;
  Require(*v >= 1);
  std::string digits = body;
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!digits.empty() && space(digits.front())) digits.erase(digits.begin());
  while (!digits.empty() && space(digits.back())) digits.pop_back();
  while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
  Require(std::to_string(*v) == digits);
}

void File(const std::string& text) {
  auto file = Folder() / "tamperReports.json";
  std::error_code ec;
  // Clears whatever the previous input left, so each result depends on its own bytes alone.
  // Folder() creates the directory only once, hence the re-creation below.
  std::filesystem::remove_all(Folder(), ec);
  std::filesystem::create_directories(Folder());
  engine::WriteFileAtomic(file, text);
  PendingReports p(file);
  p.Load();
  Require(p.reports().size() <= PendingReports::kMaxReports);
  std::set<std::string> ids;
  for (const auto& r : p.reports()) {
    // insert().second is false for an id already seen, so a duplicate aborts too.
    Require(PendingReports::ValidId(r.reportId) && ids.insert(r.reportId).second);
    Require(PendingReports::ValidKind(r.kind));
    Require(!r.name.empty() && r.name.size() <= PendingReports::kMaxTextLength);
    Require(r.userID.size() <= PendingReports::kMaxTextLength && r.version.size() <= PendingReports::kMaxTextLength);
    Require(r.count >= 1);
  }
  if (!p.Save()) return;
  // A second object, so the values compared come from the file and not from p's memory.
  PendingReports again(file);
  again.Load();
  Require(again.reports().size() == p.reports().size());
  // Compares by position, so order must survive as well; the size check above keeps the index
  // valid for both lists.
  for (size_t i = 0; i < p.reports().size(); ++i) {
    const auto &a = p.reports()[i], &b = again.reports()[i];
    Require(a.reportId == b.reportId && a.userID == b.userID && a.version == b.version && a.name == b.name && a.kind == b.kind &&
            a.count == b.count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Answer(text);
  File(text);
  return 0;
}
