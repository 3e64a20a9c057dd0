/*
 * Stores reports in one PostgreSQL table through a bounded pool of connections, each with the same
 * three prepared statements. The constructor creates the table and pools the first connection;
 * Acquire opens more on demand. Queries run inside WithConnection, which borrows a connection
 * through a Lease, and their results pass through Check, which turns failures into StoreError. The
 * mutex guards idle_ and open_ but is not held while connecting or querying, so up to max_ callers
 * can work at once.
 */
#include "server/PostgresReportStore.h"

#include <libpq-fe.h>

#include <fmt/format.h>

#include <chrono>
#include <memory>

namespace {

// Servers starting together take turns here, because CREATE TABLE IF NOT EXISTS can still fail
// when two sessions run it at once. The lock belongs to the transaction, so commit or rollback
// releases it.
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
    "COMMIT;";
// A repeated report_id inserts no row and raises no error; Store tells the two cases apart by the
// row count.
constexpr const char* kInsert =
    "INSERT INTO ban_doubt_reports"
    " (report_id, user_id, version, name, kind, count, lang, is_dev, received_at)"
    " VALUES ($1, $2, $3, $4, $5, $6::bigint, $7, $8::boolean, $9::bigint) ON CONFLICT (report_id) DO NOTHING";
constexpr const char* kFind =
    "SELECT report_id, user_id, version, name, kind, count, lang, is_dev, received_at"
    " FROM ban_doubt_reports WHERE report_id = $1";
constexpr const char* kCount = "SELECT count(*) FROM ban_doubt_reports";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Takes ownership of raw at once, so the result is freed on the throwing path too. libpq returns
// null when it has no memory or cannot send; the message then has to come from the connection.
Result Check(pg_conn* conn, PGresult* raw, const char* what) {
  Result res(raw, &PQclear);
  auto status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    std::string message = res ? PQresultErrorMessage(res.get()) : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw StoreError(fmt::format("PostgreSQL: {0}: {1}", what, message));
  }
  return res;
}

// Parameters go as text, for which libpq relies on the terminating null and ignores the lengths.
// The arrays only point into the caller's strings, which must outlive the call.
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

}  // namespace

// A connection borrowed from the pool for one statement.
class PostgresReportStore::Lease {
 public:
  explicit Lease(PostgresReportStore& store) : store_(store), conn_(store.Acquire()) {}
  // A connection still inside a transaction counts as broken too, so the next borrower does not
  // inherit an unfinished state.
  ~Lease() { store_.Release(conn_, PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  pg_conn* get() const { return conn_; }

 private:
  PostgresReportStore& store_;
  pg_conn* conn_;
};

PostgresReportStore::PostgresReportStore(const std::string& uri, size_t maxConnections)
    : uri_(uri), max_(maxConnections < 1 ? 1 : maxConnections) {
  // Opened without preparing, since on a first run the statements would name a table that does not
  // exist yet.
  pg_conn* conn = Connect(false);
  try {
    try {
      Check(conn, PQexec(conn, kSchema), "cannot create the report table");
    } catch (const StoreError&) {
      PQclear(PQexec(conn, "ROLLBACK"));
      throw;
    }
    Prepare(conn);
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  describe_ = fmt::format("PostgreSQL {0}@{1}:{2}/{3}", PQuser(conn), PQhost(conn), PQport(conn), PQdb(conn));
  // Connect does not count connections, so the first one is entered here; from now on the pool
  // owns it.
  open_ = 1;
  idle_.push_back(conn);
}

PostgresReportStore::~PostgresReportStore() {
  // Closes idle connections only, so every lease must have ended before the store is destroyed.
  for (auto* conn : idle_) PQfinish(conn);
}

pg_conn* PostgresReportStore::Connect(bool prepare) {
  // Our defaults first; whatever the address says overrides them.
  const char* keys[] = {"connect_timeout", "application_name", "client_encoding", "dbname", nullptr};
  const char* values[] = {"5", "drillstone-server", "UTF8", uri_.c_str(), nullptr};
  // The last argument lets dbname carry a whole URI, which libpq expands in place. Later entries
  // win, so dbname has to stay behind the defaults.
  pg_conn* conn = PQconnectdbParams(keys, values, 1);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    std::string message = conn ? PQerrorMessage(conn) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    // The message was copied above because PQfinish frees the connection's own buffer; it accepts
    // null.
    PQfinish(conn);
    throw StoreError("PostgreSQL: cannot connect: " + message);
  }
  // "relation already exists, skipping" and the like are no news.
  PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  if (prepare) {
    try {
      Prepare(conn);
    } catch (...) {
      PQfinish(conn);
      throw;
    }
  }
  return conn;
}

void PostgresReportStore::Prepare(pg_conn* conn) {
  Check(conn, PQprepare(conn, "insert_report", kInsert, 9, nullptr), "cannot prepare");
  Check(conn, PQprepare(conn, "find_report", kFind, 1, nullptr), "cannot prepare");
  Check(conn, PQprepare(conn, "count_reports", kCount, 0, nullptr), "cannot prepare");
}

pg_conn* PostgresReportStore::Acquire() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!idle_.empty()) {
      pg_conn* conn = idle_.back();
      idle_.pop_back();
      return conn;
    }
    if (open_ < max_) {
      // The slot is reserved before the lock is dropped, so other threads cannot exceed max_
      // during a slow connect. A failed connect gives the slot back and wakes one waiter to try in
      // turn.
      ++open_;
      lock.unlock();
      try {
        return Connect(true);
      } catch (...) {
        lock.lock();
        --open_;
        freed_.notify_one();
        throw;
      }
    }
    // The condition is checked under the lock, so after a true result the next round finds an idle
    // connection or a free slot.
    if (!freed_.wait_for(lock, std::chrono::seconds(10), [&] { return !idle_.empty() || open_ < max_; })) {
      throw StoreError("PostgreSQL: every connection stayed busy for 10 s");
    }
  }
}

// Both branches make room for one caller, either an idle connection or a slot to open a new one,
// hence a single wake-up.
void PostgresReportStore::Release(pg_conn* conn, bool broken) {
  std::lock_guard lock(mutex_);
  if (broken) {
    PQfinish(conn);
    --open_;
  } else {
    idle_.push_back(conn);
  }
  freed_.notify_one();
}

template <class F>
auto PostgresReportStore::WithConnection(F f) {
  for (int attempt = 0;; ++attempt) {
    // Lives inside the loop so that the retry first releases the dead connection and its slot;
    // with max_ at 1, Acquire would otherwise wait for the very connection held here. A StoreError
    // from Acquire itself falls outside the inner try and is not retried.
    Lease lease(*this);
    try {
      return f(lease.get());
    } catch (const StoreError&) {
      // A connection the server closed (restart, idle cut) is replaced once.
      if (attempt == 0 && PQstatus(lease.get()) != CONNECTION_OK) continue;
      throw;
    }
  }
}

// May run twice when the connection drops, which the conflict clause makes harmless: if the first
// attempt did commit, the second reports alreadyStored.
ReportStore::Outcome PostgresReportStore::Store(const Report& r) {
  const std::string count = std::to_string(r.count);
  const std::string isDev = r.isDev ? "true" : "false";
  const std::string receivedAt = std::to_string(r.receivedAt);
  return WithConnection([&](pg_conn* conn) {
    Result res = Execute(conn, "insert_report",
                         {&r.reportId, &r.userID, &r.version, &r.name, &r.kind, &count, &r.lang, &isDev, &receivedAt},
                         "cannot store a report");
    // PQcmdTuples gives the affected rows as text: "1" for a new row, "0" for a known id.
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
    // The column numbers follow the select list of kFind, so the two must change together.
    Report r;
    r.reportId = text(0);
    r.userID = text(1);
    r.version = text(2);
    r.name = text(3);
    r.kind = text(4);
    r.count = std::stoll(text(5));
    r.lang = text(6);
    // In text format PostgreSQL sends a boolean as "t" or "f", unlike the "true" and "false" that
    // Store writes.
    r.isDev = text(7) == "t";
    r.receivedAt = std::stoll(text(8));
    return r;
  });
}

int64_t PostgresReportStore::Count() {
  return WithConnection([&](pg_conn* conn) {
    Result res = Execute(conn, "count_reports", {}, "cannot count reports");
    return static_cast<int64_t>(std::stoll(PQgetvalue(res.get(), 0, 0)));
  });
}

// The probe borrows from the same pool, so with every connection busy it waits up to 10 s and then
// returns false.
bool PostgresReportStore::Healthy() {
  try {
    return WithConnection([&](pg_conn* conn) {
      Check(conn, PQexec(conn, "SELECT 1"), "health probe");
      return true;
    });
  } catch (const StoreError&) {
    return false;
  }
}

std::string PostgresReportStore::Describe() const { return describe_; }

// Lets libpq parse the address, so both URI and keyword forms work. Text it cannot parse gives
// null, which skips the loop and returns false; an empty password counts as none.
bool PostgresReportStore::HoldsPassword(const std::string& uri) {
  PQconninfoOption* options = PQconninfoParse(uri.c_str(), nullptr);
  bool found = false;
  for (auto* o = options; o && o->keyword; ++o) {
    if (std::string_view(o->keyword) == "password" && o->val && *o->val) found = true;
  }
  PQconninfoFree(options);
  return found;
}
