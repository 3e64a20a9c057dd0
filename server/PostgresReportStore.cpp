/*
 * Keeps reports in PostgreSQL through a pool of libpq connections. Queries go through
 * WithConnection, which acquires a connection, runs the caller's function on it and releases it,
 * or remakes a broken one and runs the function once more. An open connection is either in idle_
 * or held by one caller, and open_ counts both kinds as well as those still being made, so closing
 * one must lower open_ while the store lives. mutex_ guards idle_, open_, retryAt_ and
 * lastConnectError_, and is let go before network calls.
 */
#include "server/PostgresReportStore.h"

#include <libpq-fe.h>

#include <fmt/format.h>

#include <poll.h>

#include <chrono>
#include <memory>

namespace {

// The advisory lock belongs to the transaction, so COMMIT or ROLLBACK frees it. It makes servers
// that start together queue up, because IF NOT EXISTS alone can still collide when two sessions
// create the same table at once.
constexpr const char* kSchema =
    "BEGIN;"
    // Any constant will do, as long as every server takes the same one.
    "SELECT pg_advisory_xact_lock(7305198331);"
    "CREATE TABLE IF NOT EXISTS ban_doubt_reports ("
    " report_id TEXT PRIMARY KEY,"
    " user_id TEXT NOT NULL,"
    " version TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " count BIGINT NOT NULL,"
    " lang TEXT NOT NULL,"
    " is_dev BOOLEAN NOT NULL,"
    " received_at BIGINT NOT NULL);"
    // For the daily cap's count.
    "CREATE INDEX IF NOT EXISTS ban_doubt_reports_received_at ON ban_doubt_reports (received_at);"
    "COMMIT;";
// A reportId that is already there makes the insert touch no row instead of failing; Store tells
// the two outcomes apart by that row count.
constexpr const char* kInsert =
    "INSERT INTO ban_doubt_reports"
    " (report_id, user_id, version, name, kind, count, lang, is_dev, received_at)"
    " VALUES ($1, $2, $3, $4, $5, $6::bigint, $7, $8::boolean, $9::bigint) ON CONFLICT (report_id) DO NOTHING";
// Find reads these columns by position, so a change of order here must be made there too.
constexpr const char* kFind =
    "SELECT report_id, user_id, version, name, kind, count, lang, is_dev, received_at"
    " FROM ban_doubt_reports WHERE report_id = $1";
constexpr const char* kCount = "SELECT count(*) FROM ban_doubt_reports";
constexpr const char* kCountSince = "SELECT count(*) FROM ban_doubt_reports WHERE received_at >= $1::bigint";

// libpq's messages run over several lines; the log wants one.
std::string OneLine(const std::string& text) {
  // Blanks are dropped while out is empty or already ends in one, so "a\n\tb \n" becomes "a b".
  std::string out;
  for (char c : text) {
    const bool space = c == '\n' || c == '\t' || c == '\r' || c == ' ';
    if (!space) {
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Takes ownership of raw before anything can throw, so the result is freed on failure too. A null
// result counts as a fatal error, and the message then has to come from the connection.
Result Check(pg_conn* conn, PGresult* raw, const char* what) {
  Result res(raw, &PQclear);
  auto status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    std::string message = OneLine(res ? PQresultErrorMessage(res.get()) : PQerrorMessage(conn));
    throw StoreError(fmt::format("PostgreSQL: {0}: {1}", what, message));
  }
  return res;
}

// Runs a statement that Initialise prepared on this same session. The null formats argument sends
// the values as text and the final 0 asks for text back, which is why callers turn numbers and
// booleans into strings first. The strings are only pointed to, so they must outlive the call.
Result Execute(pg_conn* conn, const char* statement, std::initializer_list<const std::string*> params,
               const char* what) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const auto* p : params) {
    values.push_back(p->c_str());
    lengths.push_back(static_cast<int>(p->size()));
  }
  return Check(conn,
               PQexecPrepared(conn, statement, static_cast<int>(values.size()), values.data(), lengths.data(),
                              nullptr, 0),
               what);
}

// An idle connection has nothing to say, unless the server is ending it (a restart, an idle
// cut, the administrator). Reading what came tells libpq, which then marks it bad.
bool Usable(pg_conn* conn) {
  // A session still inside a transaction is turned away as well, since the next statement would
  // become part of it.
  if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) return false;
  pollfd p{PQsocket(conn), POLLIN, 0};
  // With a timeout of 0 poll returns at once, so a healthy idle connection costs no round trip.
  // The status is read again below because PQconsumeInput may have changed it.
  if (::poll(&p, 1, 0) > 0 && !PQconsumeInput(conn)) return false;
  return PQstatus(conn) == CONNECTION_OK;
}

// Builds the text for the log from user, host, port and database name alone, so a password in the
// address is left out. Each part comes from the address, else from libpq's defaults (which include
// the environment), else from the fallback.
std::string DescribeAddress(const std::string& uri) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
  if (!options) {
    std::string why = error ? OneLine(error) : "out of memory";
    PQfreemem(error);
    throw StoreError("PostgreSQL: cannot read the address: " + why);
  }
  PQconninfoOption* defaults = PQconndefaults();
  auto value = [&](std::string_view key, const char* fallback) -> std::string {
    for (auto* set : {options, defaults}) {
      for (auto* o = set; o && o->keyword; ++o) {
        // An empty value counts as not given, so the search goes on to the defaults.
        if (key == o->keyword && o->val && *o->val) return o->val;
      }
    }
    return fallback;
  };
  std::string user = value("user", "");
  // The user is looked up first because a missing database name falls back to it, as in libpq
  // itself.
  std::string text = fmt::format("PostgreSQL {0}@{1}:{2}/{3}", user, value("host", "localhost"), value("port", "5432"),
                                 value("dbname", user.c_str()));
  PQconninfoFree(options);
  PQconninfoFree(defaults);
  return text;
}

}  // namespace

PostgresReportStore::PostgresReportStore(const std::string& uri) : PostgresReportStore(uri, Options{}) {}

// DescribeAddress runs in the initialiser list, outside the try below, so an address libpq cannot
// read leaves the constructor as StoreError while a failed connection does not.
PostgresReportStore::PostgresReportStore(const std::string& uri, Options options)
    : uri_(uri), describe_(DescribeAddress(uri)), options_(options) {
  // With 0 Acquire could neither open a connection nor be handed one, and each call would wait out
  // its timeout.
  if (options_.maxConnections < 1) options_.maxConnections = 1;
  // One connection at once, so that the table is there before the first report; when the
  // database is not there yet, the first calls say so.
  try {
    Release(Acquire());
  } catch (const StoreError&) {
  }
}

// Only idle connections are closed here, so no call may still be running when the store is
// destroyed.
PostgresReportStore::~PostgresReportStore() {
  for (auto* conn : idle_) PQfinish(conn);
}

// Returns a connection with table and statements ready, or closes it and throws. It leaves open_
// alone: Acquire counts the connection beforehand and takes it back on failure.
pg_conn* PostgresReportStore::Connect() {
  // Our defaults first; whatever the address says overrides them.
  const char* keys[] = {"connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
  const char* values[] = {"5", "drillstone-server", "UTF8", uri_.c_str(), nullptr};
  // The final 1 lets libpq unfold a whole address from the dbname entry; without it the address
  // would be taken for a database name.
  pg_conn* conn = PQconnectdbParams(keys, values, 1);
  connects_.fetch_add(1, std::memory_order_relaxed);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    std::string message = conn ? OneLine(PQerrorMessage(conn)) : "out of memory";
    // libpq hands out an object even for a failed connection, so it must be finished here; its
    // message is copied first because it belongs to conn.
    PQfinish(conn);
    throw StoreError("PostgreSQL: cannot connect: " + message);
  }
  // "relation already exists, skipping" and the like are no news.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  try {
    Initialise(conn);
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  return conn;
}

// Everything a new session needs: the table (once per store) and the prepared statements.
void PostgresReportStore::Initialise(pg_conn* conn) {
  // Two threads may both find this false and both run the schema; the lock and IF NOT EXISTS make
  // the second run change nothing.
  if (!schemaReady_.load()) {
    try {
      Check(conn, PQexec(conn, kSchema), "cannot create the report table");
    } catch (const StoreError&) {
      // A command that fails after BEGIN leaves the transaction open. The rollback's own result is
      // freed unchecked, so that the first error is the one reported.
      PQclear(PQexec(conn, "ROLLBACK"));
      throw;
    }
    schemaReady_ = true;
  }
  // Prepared statements live in the session, so a new or reset connection needs them again. The
  // numbers 9, 1, 0 and 1 must match the parameters in each text.
  Check(conn, PQprepare(conn, "insert_report", kInsert, 9, nullptr), "cannot prepare");
  Check(conn, PQprepare(conn, "find_report", kFind, 1, nullptr), "cannot prepare");
  Check(conn, PQprepare(conn, "count_reports", kCount, 0, nullptr), "cannot prepare");
  Check(conn, PQprepare(conn, "count_reports_since", kCountSince, 1, nullptr), "cannot prepare");
}

// Remakes a connection that broke. When that fails the connection is dropped and the call
// throws StoreError.
void PostgresReportStore::Reconnect(pg_conn* conn) {
  {
    // Within the wait after a failed connect, the dead connection gives up its place at once. The
    // lock is let go first because Drop and FailFast both take mutex_, which is not recursive.
    std::unique_lock lock(mutex_);
    if (std::chrono::steady_clock::now() < retryAt_) {
      lock.unlock();
      Drop(conn);
      FailFast();
    }
  }
  // PQreset reconnects with the same settings inside the same object, so the pointer held by the
  // caller stays valid.
  PQreset(conn);
  connects_.fetch_add(1, std::memory_order_relaxed);
  if (PQstatus(conn) != CONNECTION_OK) {
    // Copied before Drop, which frees the connection together with its message.
    const std::string why = "PostgreSQL: cannot connect: " + OneLine(PQerrorMessage(conn));
    Drop(conn);
    ConnectFailed(why);
    throw StoreError(why);
  }
  try {
    Initialise(conn);
  } catch (...) {
    Drop(conn);
    throw;
  }
}

// Closes the connection and frees its place in the pool; conn must not be used afterwards. A
// waiter in Acquire is woken because it may now open a connection of its own.
void PostgresReportStore::Drop(pg_conn* conn) {
  PQfinish(conn);
  std::lock_guard lock(mutex_);
  --open_;
  freed_.notify_one();
}

// Starts the interval in which Acquire and Reconnect make no new attempt, and keeps the reason for
// FailFast to repeat.
void PostgresReportStore::ConnectFailed(const std::string& why) {
  std::lock_guard lock(mutex_);
  retryAt_ = std::chrono::steady_clock::now() + options_.retryInterval;
  lastConnectError_ = why;
}

// Must be called without mutex_ held, since it takes the lock to copy the message.
void PostgresReportStore::FailFast() {
  std::string why;
  {
    std::lock_guard lock(mutex_);
    why = lastConnectError_;
  }
  throw StoreError(why.empty() ? "PostgreSQL: cannot connect" : why);
}

// Prefers an idle connection, then opens one while open_ is below the maximum, then waits. With 8
// allowed, all in use, the ninth caller waits up to 10 s for a release or a freed place.
pg_conn* PostgresReportStore::Acquire() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!idle_.empty()) {
      pg_conn* conn = idle_.back();
      idle_.pop_back();
      lock.unlock();
      if (!Usable(conn)) {
        reconnectsBeforeUse_.fetch_add(1, std::memory_order_relaxed);
        // If this throws, Reconnect has already dropped the connection, so there is nothing to put
        // back.
        Reconnect(conn);
      }
      return conn;
    }
    if (open_ < options_.maxConnections) {
      if (std::chrono::steady_clock::now() < retryAt_) {
        lock.unlock();
        FailFast();
      }
      // Counted before the lock is released, so that other threads see the place as taken while
      // the slow connect runs and the pool cannot pass its maximum.
      ++open_;
      lock.unlock();
      try {
        return Connect();
      } catch (const StoreError& e) {
        ConnectFailed(e.what());
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
      }
    }
    // The predicate holds with the lock taken, so the next turn of the loop finds an idle
    // connection or a free place; a free place can still end in FailFast.
    if (!freed_.wait_for(lock, std::chrono::seconds(10),
                         [&] { return !idle_.empty() || open_ < options_.maxConnections; })) {
      throw StoreError("PostgreSQL: every connection stayed busy for 10 s");
    }
  }
}

void PostgresReportStore::Release(pg_conn* conn) {
  // A broken connection, or one left inside a transaction, is closed instead of being handed to
  // the next caller.
  if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) {
    Drop(conn);
    return;
  }
  std::lock_guard lock(mutex_);
  idle_.push_back(conn);
  freed_.notify_one();
}

// f may run twice, so it must be repeatable, as the insert is through ON CONFLICT. It must also
// return a value, because the result is held in a variable while the connection is released.
template <class F>
auto PostgresReportStore::WithConnection(F f) {
  pg_conn* conn = Acquire();
  for (int attempt = 0;; ++attempt) {
    try {
      auto result = f(conn);
      Release(conn);
      return result;
    } catch (const StoreError&) {
      // The connection broke under the statement (the server restarted, the network cut it
      // unseen): remake it and try once more.
      if (attempt == 0 && PQstatus(conn) != CONNECTION_OK) {
        retries_.fetch_add(1, std::memory_order_relaxed);
        // When this throws, the exception leaves WithConnection without Release, as it must: the
        // connection is already closed, and the handlers beside this one do not catch it.
        Reconnect(conn);
        continue;
      }
      Release(conn);
      throw;
    } catch (...) {
      Release(conn);
      throw;
    }
  }
}

ReportStore::Outcome PostgresReportStore::Store(const Report& r) {
  // These strings live outside the lambda because Execute keeps only pointers to them and a second
  // attempt uses them again.
  const std::string count = std::to_string(r.count);
  const std::string isDev = r.isDev ? "true" : "false";
  const std::string receivedAt = std::to_string(r.receivedAt);
  return WithConnection([&](pg_conn* conn) {
    Result res = Execute(conn, "insert_report",
                         {&r.reportId, &r.userID, &r.version, &r.name, &r.kind, &count, &r.lang, &isDev, &receivedAt},
                         "cannot store a report");
    // PQcmdTuples gives the affected rows as text: "1" for a new row, "0" when the id was there.
    return std::string_view(PQcmdTuples(res.get())) == "1" ? Outcome::stored : Outcome::alreadyStored;
  });
}

std::optional<Report> PostgresReportStore::Find(const std::string& reportId) {
  return WithConnection([&](pg_conn* conn) -> std::optional<Report> {
    Result res = Execute(conn, "find_report", {&reportId}, "cannot read a report");
    if (PQntuples(res.get()) == 0) return std::nullopt;
    auto text = [&](int column) {
      return std::string(PQgetvalue(res.get(), 0, column), static_cast<size_t>(PQgetlength(res.get(), 0, column)));
    };
    Report r;
    r.reportId = text(0);
    r.userID = text(1);
    r.version = text(2);
    r.name = text(3);
    r.kind = text(4);
    r.count = std::stoll(text(5));
    r.lang = text(6);
    // PostgreSQL writes a boolean in text form as "t" or "f".
    r.isDev = text(7) == "t";
    r.receivedAt = std::stoll(text(8));
    return r;
  });
}

int64_t PostgresReportStore::Count() {
  return WithConnection([&](pg_conn* conn) {
    Result res = Execute(conn, "count_reports", {}, "cannot count reports");
    // count(*) yields one row even for an empty table, so row 0 exists.
    return static_cast<int64_t>(std::stoll(PQgetvalue(res.get(), 0, 0)));
  });
}

int64_t PostgresReportStore::CountReceivedSince(int64_t since) {
  const std::string from = std::to_string(since);
  return WithConnection([&](pg_conn* conn) {
    Result res = Execute(conn, "count_reports_since", {&from}, "cannot count reports");
    return static_cast<int64_t>(std::stoll(PQgetvalue(res.get(), 0, 0)));
  });
}

bool PostgresReportStore::Healthy() {
  try {
    Probe();
    return true;
  } catch (const StoreError&) {
    return false;
  }
}

// Goes through the pool like any other call, so it also repairs a dead idle connection and may
// wait for a busy pool. It returns true only because WithConnection needs a value.
void PostgresReportStore::Probe() {
  WithConnection([&](pg_conn* conn) {
    Check(conn, PQexec(conn, "SELECT 1"), "health probe");
    return true;
  });
}

std::string PostgresReportStore::Describe() const { return describe_; }

// The counters are read one after another, so under load they need not belong to the same moment.
PostgresReportStore::Stats PostgresReportStore::stats() const {
  Stats s;
  s.connects = connects_.load();
  s.reconnectsBeforeUse = reconnectsBeforeUse_.load();
  s.retries = retries_.load();
  return s;
}

// Looks at the address alone, since PQconninfoParse adds no defaults from the environment. An
// address that cannot be read yields null and so false.
bool PostgresReportStore::HoldsPassword(const std::string& uri) {
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), nullptr);
  bool found = false;
  for (auto* o = options; o && o->keyword; ++o) {
    if (std::string_view(o->keyword) == "password" && o->val && *o->val) found = true;
  }
  PQconninfoFree(options);
  return found;
}
