#pragma once
// Helpers for the game server's tests: temporary folders, the throwaway PostgreSQL that ctest
// starts (fixture server_postgres), one maker per report store for the typed suites, and
// small HTTP and raw-socket clients.
#include "server/ReportStore.h"
#include "server/RequestParser.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace servertest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The address of the throwaway PostgreSQL, or empty with *why set: skipped when the test
// runs outside ctest, a failure when ctest's fixture should have started it.
std::string PostgresUri(std::string* why, bool* mustFail);
// A new empty schema in that database, and an address whose tables live in it.
std::string FreshPostgresSchema(const std::string& uri);
// The same address with another port (the port of a TcpProxy in front of it).
std::string WithPort(const std::string& uri, int port);
int PortOf(const std::string& uri);

// Each maker opens the same storage on every Open(), as a restarted server would.
struct SqliteStores {
  static constexpr const char* kName = "SQLite";
  TempFolder folder;
  bool Prepare(std::string* why, bool* mustFail) { return true; }
  std::unique_ptr<ReportStore> Open() const { return ReportStore::Open({}, folder.path()); }
};

struct PostgresStores {
  static constexpr const char* kName = "PostgreSQL";
  std::string uri;
  bool Prepare(std::string* why, bool* mustFail);
  std::unique_ptr<ReportStore> Open() const { return ReportStore::Open(uri, {}); }
};

// Skips or fails the current test when the maker cannot prepare its storage.
#define DS_PREPARE_STORES(maker)                          \
  do {                                                    \
    std::string why_;                                     \
    bool mustFail_ = false;                               \
    if (!(maker).Prepare(&why_, &mustFail_)) {            \
      if (mustFail_) FAIL() << why_;                      \
      GTEST_SKIP() << why_;                               \
    }                                                     \
  } while (0)

Report SampleReport(const std::string& id);
// The form body the game sends for a report.
RequestParser::Fields ReportFields(const Report& r);

struct Answer {
  int status = 0;  // 0: no answer
  std::string body;
};
Answer Post(int port, const std::string& path, const RequestParser::Fields& fields);
Answer Get(int port, const std::string& path);

// A plain TCP connection to loopback, for clients that do not speak HTTP properly.
class RawConnection {
 public:
  // from: the loopback address to connect from (127.0.0.1 unless given), so that a test
  // can be several clients.
  explicit RawConnection(int port, const char* from = nullptr);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool connected() const { return fd_ >= 0; }
  // False when the server has closed or reset the connection.
  bool Send(std::string_view bytes);
  // Reads until the peer closes or timeout passes; returns what came.
  std::string ReadUntilClosed(std::chrono::milliseconds timeout, bool* closed = nullptr);

 private:
  int fd_ = -1;
};

}  // namespace servertest
