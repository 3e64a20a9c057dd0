#pragma once
// The game server's time service inside the game, on loopback, for a desktop game that has no
// server address configured: the offline reward then works on a fresh machine. Its reports go
// to a SQLite file in the game's folder; one that cannot be used is kept aside and started
// afresh. It answers with this machine's clock, so unlike a server elsewhere it does not stop
// a player who moves the computer's date.
#include "server/SqliteReportStore.h"
#include "server/TimeServer.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

class LocalTimeService {
 public:
  static constexpr const char* kFileName = "reports.sqlite";
  // The reports of one player's own games are a few hundred bytes a launch; a file larger than
  // this is not the one the service wrote.
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  // Starts the service, or leaves it off (null) with a warning when it cannot start.
  static std::unique_ptr<LocalTimeService> Start(const std::filesystem::path& folder);
  ~LocalTimeService();
  std::string BaseUrl() const { return server_->BaseUrl(); }

 private:
  LocalTimeService() = default;
  std::unique_ptr<SqliteReportStore> store_;
  std::unique_ptr<TimeServer> server_;
};
