#include "server/RequestRouter.h"

#include "server/RequestParser.h"

#include <spdlog/spdlog.h>

#include <string>
#include <variant>

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// Answers that cpp-httplib gives by itself, before a handler runs.
const char* DefaultReason(int status) {
  switch (status) {
    case 400: return "malformed request line, headers or body";
    case 404: return "no such endpoint: the server has /timestamp, /banDoubt and /health";
    case 413: return "body larger than 4096 bytes";
    case 414: return "request target longer than 8192 bytes";
    case 416: return "range not satisfiable";
    case 500: return "internal error";
    case 503: return "server busy, try again";
    default: return "request refused";
  }
}

// Client text in the log: printable ASCII only, so that no line can be forged, and short.
std::string ForLog(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, 80)) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  if (text.size() > 80) out += "...";
  return out;
}

thread_local int lastStatus = 0;

}  // namespace

RequestRouter::RequestRouter(ReportStore& store, const Clock& clock, size_t keepAliveRequests,
                             std::chrono::seconds keepAliveTimeout)
    : store_(store), clock_(clock) {
  set_keep_alive_max_count(keepAliveRequests);
  set_keep_alive_timeout(keepAliveTimeout.count());
  set_payload_max_length(RequestParser::kMaxBodyBytes);
  // Every method and path reaches Answer, so that each refusal is ours and says why.
  auto answer = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
  Get(".*", answer);
  Post(".*", answer);
  Put(".*", answer);
  Patch(".*", answer);
  Delete(".*", answer);
  Options(".*", answer);
  set_error_handler(HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return HandlerResponse::Unhandled;
    res.set_content(DefaultReason(res.status), kText);
    return HandlerResponse::Handled;
  }));
  set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    lastStatus = res.status;
    requests_.fetch_add(1, std::memory_order_relaxed);
    if (res.status >= 400 && res.status < 500) refused_.fetch_add(1, std::memory_order_relaxed);
    if (spdlog::should_log(spdlog::level::debug)) {
      spdlog::debug("{0} {1} from {2} -> {3}", ForLog(req.method), ForLog(req.path), req.remote_addr, res.status);
    }
  });
}

bool RequestRouter::Serve(httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
  lastStatus = 0;
  bool ok = process_request(stream, closeConnection, connectionClosed, nullptr);
  // After a request that could not be read as HTTP, where the next one starts is a guess.
  if (lastStatus == 400 || lastStatus == 413 || lastStatus == 414) connectionClosed = true;
  return ok;
}

void RequestRouter::Answer(const httplib::Request& req, httplib::Response& res) {
  try {
    auto parsed = RequestParser::Parse(req.method, req.path, req.get_header_value("Content-Type"), req.body);
    if (auto* refusal = std::get_if<RequestParser::Refusal>(&parsed)) {
      res.status = refusal->status;
      if (!refusal->allow.empty()) res.set_header("Allow", refusal->allow);
      res.set_content(refusal->reason, kText);
    } else if (std::holds_alternative<RequestParser::TimestampAsk>(parsed)) {
      res.set_content(std::to_string(clock_.UnixSeconds()), kText);
    } else if (auto* health = std::get_if<RequestParser::HealthAsk>(&parsed)) {
      // Time stamps need nothing but this process; only reports need the store.
      using Part = RequestParser::HealthAsk::Part;
      if (health->part == Part::timestamp || CheckStore()) {
        res.set_content("ok", kText);
      } else {
        res.status = 503;
        res.set_content(health->part == Part::all ? "report store unavailable; time stamps are served"
                                                  : "report store unavailable",
                        kText);
      }
    } else {
      Report report = std::get<Report>(std::move(parsed));
      report.receivedAt = clock_.UnixSeconds();
      const auto outcome = store_.Store(report);
      monitor_.Worked();
      if (outcome == ReportStore::Outcome::stored) {
        stored_.fetch_add(1, std::memory_order_relaxed);
        spdlog::info("report {0} stored: name {1}, kind {2}, count {3}, user \"{4}\", version {5}{6}", report.reportId,
                     report.name, report.kind, report.count, report.userID, report.version,
                     report.isDev ? ", developer build" : "");
      } else {
        repeated_.fetch_add(1, std::memory_order_relaxed);
        spdlog::debug("report {0} was already stored", report.reportId);
      }
      res.set_content("ok", kText);
    }
  } catch (const StoreError& e) {
    storeFailures_.fetch_add(1, std::memory_order_relaxed);
    monitor_.Failed(e.what());
    res.status = 503;
    res.set_header("Retry-After", "30");
    res.set_content("report store unavailable, try again later", kText);
  } catch (const std::exception& e) {
    spdlog::error("{0} {1}: {2}", req.method, req.path, e.what());
    res.status = 500;
    res.set_content("internal error", kText);
  }
}

bool RequestRouter::CheckStore() {
  try {
    store_.Probe();
    monitor_.Worked();
    return true;
  } catch (const StoreError& e) {
    monitor_.Failed(e.what());
    return false;
  }
}

RequestRouter::Counters RequestRouter::counters() const {
  Counters c;
  c.requests = requests_.load();
  c.refused = refused_.load();
  c.reportsStored = stored_.load();
  c.reportsRepeated = repeated_.load();
  c.storeFailures = storeFailures_.load();
  return c;
}
