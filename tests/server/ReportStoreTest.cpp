// The same suite for every report store: a report is kept once per reportId, exactly as
// sent, also across a reopen and under concurrent resends.
#include "server/PostgresReportStore.h"
#include "server/SqliteReportStore.h"

#include "ServerTestSupport.h"
#include "SyncCountingVfs.h"
#include "TcpProxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using servertest::PostgresStores;
using servertest::SampleReport;
using servertest::SqliteStores;

// Each TYPED_TEST below runs once per maker type. The tests write this->store because the fixture
// is a dependent base class, where a plain name would not be looked up.
template <class Maker>
class ReportStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DS_PREPARE_STORES(maker);
    store = maker.Open();
  }
  // Declared before store, so that the store is destroyed first and the maker it came from
  // outlives it. It stays a member because the reopen test asks the same maker for a second store
  // on the same data.
  Maker maker;
  std::unique_ptr<ReportStore> store;
};

// Puts the maker's kName into the test names; without it GoogleTest would number the two suites 0
// and 1.
struct StoreNames {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
using Stores = ::testing::Types<SqliteStores, PostgresStores>;
TYPED_TEST_SUITE(ReportStoreTest, Stores, StoreNames);

TYPED_TEST(ReportStoreTest, StoresEachReportIdOnceAndKeepsTheFirst) {
  Report first = SampleReport("r-1");
  first.receivedAt = 1700000000;
  EXPECT_EQ(this->store->Store(first), ReportStore::Outcome::stored);
  // Same reportId, other contents: Find below must give back the first report whole, so a store
  // that overwrote or merged the row would fail.
  Report resend = first;
  resend.count = 99;
  resend.receivedAt = 1700000050;
  EXPECT_EQ(this->store->Store(resend), ReportStore::Outcome::alreadyStored);
  EXPECT_EQ(this->store->Store(SampleReport("r-2")), ReportStore::Outcome::stored);
  EXPECT_EQ(this->store->Count(), 2);
  EXPECT_EQ(this->store->Find("r-1"), first);
  EXPECT_EQ(this->store->Find("r-3"), std::nullopt);
  EXPECT_TRUE(this->store->Healthy());
}

TYPED_TEST(ReportStoreTest, KeepsOutsideTextExactlyAsSent) {
  // Values that would change a statement glued together from text, and text beyond ASCII.
  const char* texts[] = {"'; DROP TABLE ban_doubt_reports; --", "\" OR 1=1 --", "$1", "?1", "back\\slash",
                         "\xEC\xA0\x95\xEB\xB3\xB4 \xF0\x9F\x92\x8E", ""};
  // Serves both as a part of the reportId and, after the loop, as the expected number of rows. It
  // has already been increased when isDev is set, so the first report (t0) has n == 1 and isDev
  // false, the second true, and both values make the round trip.
  int n = 0;
  for (const char* text : texts) {
    Report r = SampleReport("t" + std::to_string(n++));
    r.userID = text;
    r.name = std::string("name ") + text;
    r.version = text;
    r.lang = "";
    r.isDev = n % 2 == 0;
    // The largest int64_t, together with a negative time below, shows that neither column narrows
    // or clamps its number.
    r.count = 9223372036854775807;
    r.receivedAt = -5;
    ASSERT_EQ(this->store->Store(r), ReportStore::Outcome::stored) << text;
    EXPECT_EQ(this->store->Find(r.reportId), r) << text;
  }
  EXPECT_EQ(this->store->Count(), n);
}

TYPED_TEST(ReportStoreTest, CountsTheReportsReceivedSinceAMoment) {
  for (int64_t at : {100, 200, 200, 300}) {
    // The count so far makes the ids differ: at-100-0, at-200-1, at-200-2, at-300-3. With the time
    // alone the second 200 would be a resend and would not be stored.
    Report r = SampleReport("at-" + std::to_string(at) + "-" + std::to_string(this->store->Count()));
    r.receivedAt = at;
    ASSERT_EQ(this->store->Store(r), ReportStore::Outcome::stored);
  }
  // The moment itself belongs to the range: 200, 200 and 300 count, 100 does not. One second past
  // the newest, 301, leaves none.
  EXPECT_EQ(this->store->CountReceivedSince(200), 3);
  EXPECT_EQ(this->store->CountReceivedSince(301), 0);
  EXPECT_EQ(this->store->CountReceivedSince(0), 4);
}

TYPED_TEST(ReportStoreTest, ConcurrentResendsOfOneReportStoreItOnce) {
  constexpr int kThreads = 8;
  constexpr int kIds = 20;
  // Counts the calls that were told "stored". Of the 8 * 20 = 160 calls exactly 20 may hear it; a
  // store that first looked for the id and then inserted it in two separate steps could tell two
  // threads so.
  std::atomic<int> stored{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kIds; ++i) {
        if (this->store->Store(SampleReport("c" + std::to_string(i))) == ReportStore::Outcome::stored) ++stored;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(stored.load(), kIds);
  // Checked besides the answers, since the rows could be doubled even if the answers were right,
  // or the other way round.
  EXPECT_EQ(this->store->Count(), kIds);
}

TYPED_TEST(ReportStoreTest, AReopenedStoreKeepsItsReportsAndStillRefusesRepeats) {
  ASSERT_EQ(this->store->Store(SampleReport("before")), ReportStore::Outcome::stored);
  // Closes the first store before the second one opens, so what the second finds comes from the
  // storage and not from an object still alive.
  this->store.reset();
  auto reopened = this->maker.Open();
  EXPECT_EQ(reopened->Store(SampleReport("before")), ReportStore::Outcome::alreadyStored);
  EXPECT_EQ(reopened->Store(SampleReport("after")), ReportStore::Outcome::stored);
  EXPECT_EQ(reopened->Count(), 2);
}

TEST(SqliteReportStore, AFileThatIsNoDatabaseIsRefusedAndLeftAsItWas) {
  servertest::TempFolder folder;
  // The file has the very name that Open looks for in the folder, so Open meets it instead of
  // creating a new one.
  const auto file = folder.path() / ReportStore::kDefaultFileName;
  const std::string junk(5000, 'x');
  {
    std::ofstream(file, std::ios::binary) << junk;
  }
  EXPECT_THROW(ReportStore::Open({}, folder.path()), StoreError);
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, junk);
}

TEST(SqliteReportStore, EveryReportIsOnDiskBeforeStoreReturns) {
  // The client forgets a report once it hears "ok", so the commit must be synced by then:
  // in WAL mode that is a sync of the log at every commit (synchronous FULL), not only at a
  // checkpoint (NORMAL) or never (OFF).
  servertest::TempFolder folder;
  SqliteReportStore store(folder.path() / "reports.sqlite", servertest::SyncCountingVfs());
  auto& syncs = servertest::Syncs();
  for (int i = 0; i < 5; ++i) {
    // Read anew before each report: the log must be synced for every single one. A total taken
    // after the loop would also pass if one late sync covered several reports.
    const int before = syncs.wal.load();
    ASSERT_EQ(store.Store(SampleReport("durable-" + std::to_string(i))), ReportStore::Outcome::stored);
    EXPECT_GT(syncs.wal.load(), before) << "report " << i << " was stored without a sync of the log";
  }
}

TEST(SqliteReportStore, UsesWriteAheadLogging) {
  servertest::TempFolder folder;
  auto store = ReportStore::Open({}, folder.path());
  ASSERT_EQ(store->Store(SampleReport("w")), ReportStore::Outcome::stored);
  // The store must still be open here, because SQLite removes the -wal file when the last
  // connection to a database closes cleanly.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "reports.sqlite-wal"));
}

TEST(PostgresReportStore, OpensWithoutItsDatabaseAndEveryCallSaysWhy) {
  // Nothing is expected to listen on port 1, and the timeout bounds the wait. Opening must succeed
  // all the same: a server can start before its database, and the failure shows up in the calls.
  auto store = ReportStore::Open("postgresql://postgres@127.0.0.1:1/postgres?connect_timeout=2", {});
  EXPECT_FALSE(store->Healthy());
  try {
    store->Store(SampleReport("r"));
    FAIL() << "stored a report without a database";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot connect"), std::string::npos) << e.what();
  }
  // Unlike a database that is down, a misspelt option cannot mend itself later, so this one throws
  // from Open and not from the first call.
  EXPECT_THROW(ReportStore::Open("postgresql://postgres@127.0.0.1/postgres?no_such_option=1", {}), StoreError)
      << "an address that cannot be read is refused at once";
}

// The pool in front of a database that goes away and comes back, through a relay that the
// test cuts (the throwaway PostgreSQL itself is shared with the other tests).
class PostgresPoolTest : public ::testing::Test {
 protected:
  // An empty address means that there is no PostgreSQL to test with, and mustFail decides whether
  // that is an error or a skip. Either one keeps the test body from running, so the bodies can use
  // uri and proxy without checking them.
  void SetUp() override {
    std::string why;
    bool mustFail = false;
    std::string base = servertest::PostgresUri(&why, &mustFail);
    if (base.empty()) {
      if (mustFail) FAIL() << why;
      GTEST_SKIP() << why;
    }
    // A schema of its own makes the exact row counts below hold although the database server is
    // shared.
    uri = servertest::FreshPostgresSchema(base);
    proxy = std::make_unique<servertest::TcpProxy>(servertest::PortOf(uri));
  }
  std::unique_ptr<PostgresReportStore> OpenViaProxy() {
    PostgresReportStore::Options options;
    // No pause between attempts to connect, so a call made right after SetDown(false) is expected
    // to succeed without the test waiting first.
    options.retryInterval = std::chrono::milliseconds(0);
    return std::make_unique<PostgresReportStore>(servertest::WithPort(uri, proxy->port()), options);
  }
  // Several connections in the pool: concurrent stores each take one.
  static void FillPool(ReportStore& store, const std::string& prefix) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
      // t is captured by value because the loop goes on changing it while the thread runs; prefix
      // may be a reference since all threads are joined before the return. The ids are distinct,
      // so a fill adds 6 * 10 = 60 rows.
      threads.emplace_back([&, t] {
        for (int i = 0; i < 10; ++i) store.Store(SampleReport(prefix + std::to_string(t) + "-" + std::to_string(i)));
      });
    }
    for (auto& t : threads) t.join();
  }

  std::string uri;
  std::unique_ptr<servertest::TcpProxy> proxy;
};

TEST_F(PostgresPoolTest, AStoreOpenedWhileTheDatabaseIsDownWorksOnceItIsBack) {
  proxy->SetDown(true);
  auto store = OpenViaProxy();
  EXPECT_THROW(store->Store(SampleReport("early")), StoreError);
  EXPECT_FALSE(store->Healthy());
  proxy->SetDown(false);
  // The same store object recovers by itself; nobody opens it again.
  EXPECT_TRUE(store->Healthy());
  EXPECT_EQ(store->Store(SampleReport("early")), ReportStore::Outcome::stored) << "the table was made late";
  EXPECT_EQ(store->Count(), 1);
}

TEST_F(PostgresPoolTest, EveryIdleConnectionTheDatabaseEndedIsRemadeBeforeUse) {
  auto store = OpenViaProxy();
  FillPool(*store, "fill-");
  const int before = proxy->accepted();
  ASSERT_GE(before, 3) << "the pool did not grow; the test needs several idle connections";
  proxy->CloseAll();  // a restart: every session ends and the client reads the end
  // Gives the closing of the connections time to arrive at the client's sockets. Without the pause
  // a cut might still be unseen, which is the case of the next test and would count as a retry.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The first reports after the restart find dead connections in the pool.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(store->Store(SampleReport("after-" + std::to_string(i))), ReportStore::Outcome::stored) << i;
  }
  const auto stats = store->stats();
  // At least one and not more: calls made one after another may keep using the same connection, so
  // the other dead ones need not be touched.
  EXPECT_GE(stats.reconnectsBeforeUse, 1u);
  EXPECT_EQ(stats.retries, 0u) << "a dead connection was used before it was checked";
}

TEST_F(PostgresPoolTest, AConnectionCutUnseenIsRemadeAndTheStatementTriedOnceMore) {
  auto store = OpenViaProxy();
  FillPool(*store, "fill-");
  proxy->BreakAllUnseen();  // nothing to see until a statement is sent
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(store->Store(SampleReport("after-" + std::to_string(i))), ReportStore::Outcome::stored) << i;
  }
  EXPECT_GE(store->stats().retries, 1u);
  // The sum shows that trying a statement again neither lost a report nor stored one twice.
  EXPECT_EQ(store->Count(), 6 * 10 + 8);
}

TEST_F(PostgresPoolTest, WhileTheDatabaseIsDownCallsFailAndAfterwardsEachReportIsStoredOnce) {
  auto store = OpenViaProxy();
  FillPool(*store, "fill-");
  proxy->SetDown(true);
  proxy->CloseAll();
  for (int i = 0; i < 4; ++i) EXPECT_THROW(store->Store(SampleReport("down-" + std::to_string(i))), StoreError);
  proxy->SetDown(false);
  // The same ids as in the failed calls: the answer must be stored, not alreadyStored, so a call
  // that threw has left no row behind.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(store->Store(SampleReport("down-" + std::to_string(i))), ReportStore::Outcome::stored) << i;
  }
  EXPECT_EQ(store->Store(SampleReport("down-0")), ReportStore::Outcome::alreadyStored);
  EXPECT_EQ(store->Count(), 6 * 10 + 4);
}

TEST(PostgresReportStore, ThePasswordStaysOutOfTheDescription) {
  std::string why;
  bool mustFail = false;
  std::string uri = servertest::PostgresUri(&why, &mustFail);
  if (uri.empty()) {
    if (mustFail) FAIL() << why;
    GTEST_SKIP() << why;
  }
  // Trust authentication ignores the password, so it can be anything here.
  const std::string withPassword = "postgresql://postgres:s3cret-word@" + uri.substr(uri.find('@') + 1);
  auto store = ReportStore::Open(withPassword, {});
  EXPECT_EQ(store->Describe().find("s3cret"), std::string::npos) << store->Describe();
  // The user and host must still be there, so a description that is merely empty does not pass.
  EXPECT_NE(store->Describe().find("PostgreSQL postgres@127.0.0.1"), std::string::npos) << store->Describe();
}

}  // namespace
