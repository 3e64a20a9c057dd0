#pragma once
// Reports in a PostgreSQL database that several servers share. A small pool of connections
// grows on demand. Time stamps need no database, so the store never stops the server:
//   - it opens without its database (every call then throws StoreError, and the server
//     answers reports with 503 until the database is back);
//   - an idle connection is checked before use and reconnected when the server ended it
//     (a restart, an idle cut);
//   - a statement that fails on a connection that broke meanwhile is tried once more on the
//     same connection, reconnected (a report that did get in then answers alreadyStored,
//     which the server also answers "ok", so nothing is stored twice);
//   - while the database cannot be reached, a new attempt is made at most once per
//     retryInterval and the calls in between fail at once instead of each waiting.
#include "server/ReportStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

class PostgresReportStore final : public ReportStore {
 public:
  struct Options {
    size_t maxConnections = 8;
    std::chrono::milliseconds retryInterval{500};
  };
  // What the pool did, for tests and the metrics.
  struct Stats {
    uint64_t connects = 0;          // connections made or remade
    uint64_t reconnectsBeforeUse = 0;  // idle connections found dead and remade before use
    uint64_t retries = 0;           // statements tried again after their connection broke
  };

  // uri: "postgresql://user@host:port/db?...". Throws StoreError only for an address that
  // libpq cannot read; a database that cannot be reached yet is no reason to refuse. The
  // table is created on the first connection (under an advisory lock, since a fleet starts
  // at the same moment).
  explicit PostgresReportStore(const std::string& uri);
  PostgresReportStore(const std::string& uri, Options options);
  ~PostgresReportStore() override;
  PostgresReportStore(const PostgresReportStore&) = delete;
  PostgresReportStore& operator=(const PostgresReportStore&) = delete;

  // True when the address itself holds a password (better kept in ~/.pgpass or PGPASSWORD:
  // a command line is visible to every user of the machine).
  static bool HoldsPassword(const std::string& uri);

  Outcome Store(const Report& report) override;
  std::optional<Report> Find(const std::string& reportId) override;
  int64_t Count() override;
  int64_t CountReceivedSince(int64_t since) override;
  bool Healthy() override;
  void Probe() override;
  std::string Describe() const override;
  Stats stats() const;

 private:
  pg_conn* Connect();
  void Initialise(pg_conn* conn);
  void Reconnect(pg_conn* conn);
  void Drop(pg_conn* conn);
  void ConnectFailed(const std::string& why);
  [[noreturn]] void FailFast();
  pg_conn* Acquire();
  void Release(pg_conn* conn);
  template <class F>
  auto WithConnection(F f);

  std::string uri_;
  std::string describe_;
  Options options_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<pg_conn*> idle_;
  size_t open_ = 0;
  std::chrono::steady_clock::time_point retryAt_{};  // no new connection before this
  std::string lastConnectError_;
  std::atomic<bool> schemaReady_{false};
  std::atomic<uint64_t> connects_{0}, reconnectsBeforeUse_{0}, retries_{0};
};
