#pragma once
// Reports in a PostgreSQL database that several servers share. A small pool of connections
// grows on demand; a connection that broke is dropped and the statement tried once more on a
// fresh one (a report that did get in then answers alreadyStored, which the server also
// answers "ok", so nothing is stored twice).
#include "server/ReportStore.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

class PostgresReportStore final : public ReportStore {
 public:
  // uri: "postgresql://user@host:port/db?...". Connects once and creates the table when
  // missing (under an advisory lock, since a fleet starts at the same moment). Throws StoreError.
  explicit PostgresReportStore(const std::string& uri, size_t maxConnections = 8);
  ~PostgresReportStore() override;
  PostgresReportStore(const PostgresReportStore&) = delete;
  PostgresReportStore& operator=(const PostgresReportStore&) = delete;

  // True when the address itself holds a password (better kept in ~/.pgpass or PGPASSWORD:
  // a command line is visible to every user of the machine).
  static bool HoldsPassword(const std::string& uri);

  Outcome Store(const Report& report) override;
  std::optional<Report> Find(const std::string& reportId) override;
  int64_t Count() override;
  bool Healthy() override;
  std::string Describe() const override;

 private:
  class Lease;
  pg_conn* Connect(bool prepare);
  static void Prepare(pg_conn* conn);
  pg_conn* Acquire();
  void Release(pg_conn* conn, bool broken);
  template <class F>
  auto WithConnection(F f);

  std::string uri_;
  std::string describe_;
  size_t max_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<pg_conn*> idle_;
  size_t open_ = 0;
};
