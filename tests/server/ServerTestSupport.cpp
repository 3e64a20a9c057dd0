#include "ServerTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace servertest {

TempFolder::TempFolder() {
  static std::atomic<int> serial{0};
  std::random_device random;
  path_ = fs::temp_directory_path() /
          ("drillstone-server-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" +
           std::to_string(random() % 100000));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string PostgresUri(std::string* why, bool* mustFail) {
  const char* file = std::getenv("DS_TEST_POSTGRES_DSN_FILE");
  if (!file) {
    *why = "no throwaway PostgreSQL here: run the tests through ctest, whose fixture starts one";
    *mustFail = false;
    return {};
  }
  std::ifstream in(file);
  std::string uri;
  if (!std::getline(in, uri) || uri.empty()) {
    *why = std::string("the throwaway PostgreSQL did not start: no address in ") + file;
    *mustFail = true;
    return {};
  }
  return uri;
}

std::string FreshPostgresSchema(const std::string& uri) {
  static std::atomic<int> serial{0};
  std::random_device random;
  const std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(serial++) + "_" +
                             std::to_string(random() % 1000000);
  PGconn* conn = PQconnectdb(uri.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the throwaway PostgreSQL: " + message);
  }
  // The name is ours (letters, digits, underscores), never outside input.
  PGresult* res = PQexec(conn, ("CREATE SCHEMA " + schema).c_str());
  const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
  std::string message = PQerrorMessage(conn);
  PQclear(res);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("cannot create a schema: " + message);
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

// The throwaway server's address is "postgresql://user@127.0.0.1:PORT/db..." (see
// server/scale-out/throwaway-postgres).
int PortOf(const std::string& uri) {
  const size_t colon = uri.find(':', uri.find('@'));
  return colon == std::string::npos ? -1 : std::atoi(uri.c_str() + colon + 1);
}

std::string WithPort(const std::string& uri, int port) {
  const size_t colon = uri.find(':', uri.find('@'));
  const size_t slash = uri.find('/', colon);
  return uri.substr(0, colon + 1) + std::to_string(port) + uri.substr(slash);
}

bool PostgresStores::Prepare(std::string* why, bool* mustFail) {
  std::string base = PostgresUri(why, mustFail);
  if (base.empty()) return false;
  uri = FreshPostgresSchema(base);
  return true;
}

Report SampleReport(const std::string& id) {
  Report r;
  r.reportId = id;
  r.userID = "player-7";
  r.version = "1.2.0";
  r.name = "currencygold";
  r.kind = "bigint";
  r.count = 3;
  r.lang = "en";
  r.isDev = false;
  return r;
}

RequestParser::Fields ReportFields(const Report& r) {
  RequestParser::Fields f = {{"reportId", r.reportId}, {"userID", r.userID}, {"version", r.version},
                             {"name", r.name},         {"kind", r.kind},     {"count", std::to_string(r.count)},
                             {"lang", r.lang}};
  if (r.isDev) f.emplace_back("isDev", "1");
  return f;
}

namespace {

Answer FromResult(const httplib::Result& res) {
  if (!res) return {};
  return {res->status, res->body};
}

httplib::Client MakeClient(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(std::chrono::seconds(5));
  client.set_read_timeout(std::chrono::seconds(10));
  return client;
}

}  // namespace

Answer Post(int port, const std::string& path, const RequestParser::Fields& fields) {
  auto client = MakeClient(port);
  return FromResult(client.Post(path.c_str(), RequestParser::EncodeForm(fields), "application/x-www-form-urlencoded"));
}

Answer Get(int port, const std::string& path) {
  auto client = MakeClient(port);
  return FromResult(client.Get(path.c_str()));
}

RawConnection::RawConnection(int port, const char* from) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ >= 0 && from) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
  size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 2000) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
    ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return fd_ >= 0;
}

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds timeout, bool* closed) {
  std::string out;
  if (closed) *closed = false;
  const auto until = std::chrono::steady_clock::now() + timeout;
  char buf[4096];
  while (fd_ >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      if (closed) *closed = true;
      break;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace servertest
