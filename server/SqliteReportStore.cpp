/*
 * Keeps reports in a SQLite table through one connection and five statements that are prepared
 * once in the constructor and reused. Each operation locks the mutex, then makes a StatementUse,
 * binds, steps and reads. Since locals are destroyed in reverse order, the statement is reset
 * before the next thread can get the lock. Errors go through Fail, which turns the connection's
 * last error into an exception.
 */
#include "server/SqliteReportStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <system_error>

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS ban_doubt_reports ("
    " report_id TEXT PRIMARY KEY NOT NULL,"
    " user_id TEXT NOT NULL,"
    " version TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " count INTEGER NOT NULL,"
    " lang TEXT NOT NULL,"
    " is_dev INTEGER NOT NULL,"
    " received_at INTEGER NOT NULL)";
// For the daily cap's count.
constexpr const char* kIndex =
    "CREATE INDEX IF NOT EXISTS ban_doubt_reports_received_at ON ban_doubt_reports (received_at)";
// A report whose report_id is already there changes no row and raises no error, so a client may
// send it again; the first version stays.
constexpr const char* kInsert =
    "INSERT INTO ban_doubt_reports"
    " (report_id, user_id, version, name, kind, count, lang, is_dev, received_at)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) ON CONFLICT (report_id) DO NOTHING";
constexpr const char* kFind =
    "SELECT report_id, user_id, version, name, kind, count, lang, is_dev, received_at"
    " FROM ban_doubt_reports WHERE report_id = ?1";
constexpr const char* kCount = "SELECT count(*) FROM ban_doubt_reports";
constexpr const char* kCountSince = "SELECT count(*) FROM ban_doubt_reports WHERE received_at >= ?1";
// Reads the table itself, so that a missing table shows, and stops at one row, so that the cost
// does not grow with the table.
constexpr const char* kProbe = "SELECT 1 FROM ban_doubt_reports LIMIT 1";

// Leaves a prepared statement ready for its next use, whatever happened.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  // A SELECT that stopped at its first row, as in Find, keeps its read transaction open until the
  // reset. Clearing the bindings drops the pointers that BindText left behind.
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive the step:
// pass a string the caller holds, not a temporary.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The text is asked for before its size, because fetching it may convert the value and change the
// byte count. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

SqliteReportStore::SqliteReportStore(const std::filesystem::path& file, const char* vfs) : file_(file) {
  std::error_code ec;
  // An error here is not looked at: if the folder is still missing, opening the file fails and
  // reports it.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // NOMUTEX turns off SQLite's own locking of the connection, so every use after construction must
  // hold mutex_.
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           vfs);
  try {
    if (rc != SQLITE_OK) Fail("cannot open");
    sqlite3_busy_timeout(db_, 5000);
    // WAL lets readers (the sqlite3 shell, a backup) look while the server writes; FULL makes
    // every commit durable before "ok" goes out, since the client then forgets the report.
    sqlite3_stmt* mode = Prepare("PRAGMA journal_mode=WAL");
    std::string journal;
    if (sqlite3_step(mode) == SQLITE_ROW) journal = ColumnText(mode, 0);
    sqlite3_finalize(mode);
    if (journal != "wal") Fail("cannot switch to WAL mode");
    Exec("PRAGMA synchronous=FULL");
    Exec(kSchema);
    Exec(kIndex);
    // Preparing compiles against the schema, so the table has to exist by now.
    insert_ = Prepare(kInsert);
    find_ = Prepare(kFind);
    count_ = Prepare(kCount);
    countSince_ = Prepare(kCountSince);
    probe_ = Prepare(kProbe);
  } catch (...) {
    // The destructor does not run when a constructor throws, so everything is released here.
    // Statements not yet prepared are null, which sqlite3_finalize ignores.
    for (auto* s : {insert_, find_, count_, countSince_, probe_}) sqlite3_finalize(s);
    sqlite3_close(db_);
    throw;
  }
}

SqliteReportStore::~SqliteReportStore() {
  // Statements go first: sqlite3_close refuses to close a connection that still has some.
  for (auto* s : {insert_, find_, count_, countSince_, probe_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

// Call it straight after the failed call and, once the store is in use, under the lock, since the
// error belongs to the connection and the next call replaces it. The mask reduces an extended code
// to its primary one: 267 & 0xff = 11, SQLITE_CORRUPT. A null db_ means that SQLite could not even
// allocate the connection.
void SqliteReportStore::Fail(const char* what) const {
  const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    throw NotADatabase(fmt::format("SQLite {0}: {1}: {2}", file_.string(), what, sqlite3_errmsg(db_)));
  }
  throw StoreError(fmt::format("SQLite {0}: {1}: {2}", file_.string(), what, db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

void SqliteReportStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

sqlite3_stmt* SqliteReportStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  // PERSISTENT tells SQLite that the statement will be kept for long and reused.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail(sql);
  return s;
}

ReportStore::Outcome SqliteReportStore::Store(const Report& r) {
  std::lock_guard lock(mutex_);
  StatementUse use(insert_);
  BindText(insert_, 1, r.reportId);
  BindText(insert_, 2, r.userID);
  BindText(insert_, 3, r.version);
  BindText(insert_, 4, r.name);
  BindText(insert_, 5, r.kind);
  sqlite3_bind_int64(insert_, 6, r.count);
  BindText(insert_, 7, r.lang);
  sqlite3_bind_int(insert_, 8, r.isDev ? 1 : 0);
  sqlite3_bind_int64(insert_, 9, r.receivedAt);
  // No transaction is open, so the insert commits by itself, and SQLITE_DONE means that the commit
  // is through.
  if (sqlite3_step(insert_) != SQLITE_DONE) Fail("cannot store a report");
  // Gives 1 for a new row and 0 when the conflict clause skipped it. It must be read under the
  // lock, before another insert replaces the number.
  return sqlite3_changes(db_) == 1 ? Outcome::stored : Outcome::alreadyStored;
}

std::optional<Report> SqliteReportStore::Find(const std::string& reportId) {
  std::lock_guard lock(mutex_);
  StatementUse use(find_);
  BindText(find_, 1, reportId);
  int rc = sqlite3_step(find_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) Fail("cannot read a report");
  // Columns count from 0, in the order of kFind, while parameters count from 1. The strings are
  // copied out here because the reset on return invalidates SQLite's own.
  Report r;
  r.reportId = ColumnText(find_, 0);
  r.userID = ColumnText(find_, 1);
  r.version = ColumnText(find_, 2);
  r.name = ColumnText(find_, 3);
  r.kind = ColumnText(find_, 4);
  r.count = sqlite3_column_int64(find_, 5);
  r.lang = ColumnText(find_, 6);
  r.isDev = sqlite3_column_int(find_, 7) != 0;
  r.receivedAt = sqlite3_column_int64(find_, 8);
  return r;
}

int64_t SqliteReportStore::Count() {
  std::lock_guard lock(mutex_);
  StatementUse use(count_);
  if (sqlite3_step(count_) != SQLITE_ROW) Fail("cannot count reports");
  return sqlite3_column_int64(count_, 0);
}

// The bound is inclusive and in the same unit as Report::receivedAt.
int64_t SqliteReportStore::CountReceivedSince(int64_t since) {
  std::lock_guard lock(mutex_);
  StatementUse use(countSince_);
  sqlite3_bind_int64(countSince_, 1, since);
  if (sqlite3_step(countSince_) != SQLITE_ROW) Fail("cannot count reports");
  return sqlite3_column_int64(countSince_, 0);
}

// Only a StoreError means unhealthy; any other exception passes to the caller.
bool SqliteReportStore::Healthy() {
  try {
    Probe();
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

void SqliteReportStore::Probe() {
  std::lock_guard lock(mutex_);
  StatementUse use(probe_);
  int rc = sqlite3_step(probe_);
  // An empty table ends with SQLITE_DONE and is as healthy as one with a row.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("health probe");
}

std::string SqliteReportStore::Describe() const { return "SQLite " + file_.string(); }
