#pragma once
// Where anti-tamper reports are kept. One report per reportId: storing an id that is already
// there changes nothing, so a client may resend until it hears "ok". Implementations are safe
// to call from many threads at once.
//   SqliteReportStore   one file in the server's data folder; one server
//   PostgresReportStore a database that a fleet of servers shares
#include "server/Report.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// The store could not do what was asked (connection lost, disk full, damaged file). The
// server answers 503 and the client tries again later.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReportStore {
 public:
  enum class Outcome { stored, alreadyStored };

  virtual ~ReportStore() = default;
  // Throws StoreError.
  virtual Outcome Store(const Report& report) = 0;
  virtual std::optional<Report> Find(const std::string& reportId) = 0;
  virtual int64_t Count() = 0;
  // Reports received at or after since (server seconds). A store that keeps no times counts all.
  virtual int64_t CountReceivedSince(int64_t since) {
    (void)since;
    return Count();
  }
  // A cheap round trip to the storage; false instead of throwing.
  virtual bool Healthy() = 0;
  // The same round trip, throwing StoreError that says what is wrong.
  virtual void Probe() {
    if (!Healthy()) throw StoreError("the report store does not answer");
  }
  // For the log: the kind and where it is, never a password.
  virtual std::string Describe() const = 0;

  // "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is the path of a
  // SQLite file; empty means "reports.sqlite" in dataFolder. Throws StoreError.
  static std::unique_ptr<ReportStore> Open(const std::string& db, const std::filesystem::path& dataFolder);
  static constexpr const char* kDefaultFileName = "reports.sqlite";
};
