#pragma once
// Reports in one SQLite file, in WAL mode, each commit synced to disk before the client hears
// "ok". One connection behind a mutex: reports are rare and a commit is short.
#include "server/ReportStore.h"

#include <filesystem>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

class SqliteReportStore final : public ReportStore {
 public:
  // Creates the file and its folder when missing. A file that is not a SQLite database is
  // left as it is and refused (NotADatabase, a StoreError), so nothing in it is lost.
  // vfs names a registered SQLite VFS other than the default (tests watch the syncs so).
  explicit SqliteReportStore(const std::filesystem::path& file, const char* vfs = nullptr);
  // SQLite found the file damaged or not a database at all (as opposed to a busy, full or
  // forbidden one): the file itself is at fault, not the moment.
  class NotADatabase : public StoreError {
   public:
    using StoreError::StoreError;
  };
  ~SqliteReportStore() override;
  SqliteReportStore(const SqliteReportStore&) = delete;
  SqliteReportStore& operator=(const SqliteReportStore&) = delete;

  Outcome Store(const Report& report) override;
  std::optional<Report> Find(const std::string& reportId) override;
  int64_t Count() override;
  int64_t CountReceivedSince(int64_t since) override;
  bool Healthy() override;
  void Probe() override;
  std::string Describe() const override;

 private:
  [[noreturn]] void Fail(const char* what) const;
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);

  std::filesystem::path file_;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* countSince_ = nullptr;
  sqlite3_stmt* probe_ = nullptr;
};
