/*
 * Holds the waiting reports in memory, oldest first, and mirrors them to one JSON file. Load
 * replaces the list with the entries that pass its checks. Add and Remove touch only the memory,
 * so the caller must call Save afterwards, which rewrites the whole file.
 */
#include "net/PendingReports.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

namespace fs = std::filesystem;
using nlohmann::json;

PendingReports::PendingReports(fs::path file) : file_(std::move(file)) {}

bool PendingReports::ValidId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
  });
}

bool PendingReports::ValidKind(std::string_view kind) { return kind == "int" || kind == "long" || kind == "bigint" || kind == "string"; }

std::string PendingReports::NewId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // A random word gives eight digits, lowest four bits first: 0x1234abcd becomes "dcba4321".
    // Four words make 32 digits, which ValidId accepts.
    uint32_t word = device();
    for (int k = 0; k < 8; ++k, word >>= 4) id += kHex[word & 15];
  }
  return id;
}

void PendingReports::KeepAside(const std::string& why) {
  std::string error;
  // keptAside_ is set only when the move worked.
  if (auto aside = engine::MoveAside(file_, why, &error)) {
    keptAside_ = *aside;
    return;
  }
  engine::log::Error("cannot move {0} aside: {1}", file_.string(), error);
}

void PendingReports::Load() {
  reports_.clear();
  engine::RemoveStaleTemporaries(file_);
  engine::LimitedRead read = engine::ReadFileLimited(file_, kMaxFileBytes);
  // Save removes the file once the list is empty, so a missing file is an ordinary start and
  // nothing is put aside.
  if (read.status == engine::LimitedRead::Status::Missing) return;  // nothing waiting
  // Parsing with exceptions off gives a discarded value for broken text; a failed read is turned
  // into the same value, so both end in the branch below.
  json doc = read.ok() ? json::parse(read.text, nullptr, false) : json(json::value_t::discarded);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("reports") || !doc["reports"].is_array()) {
    KeepAside(read.ok() ? "not a list of reports" : read.detail);
    engine::log::Error("{0} cannot be read; kept as {1}, and its reports are not sent", file_.string(), keptAside_.string());
    return;
  }
  // Gives nothing for a missing or non-text field instead of throwing, so a bad entry costs only
  // itself and not the rest of the list.
  auto text_of = [](const json& e, const char* key) -> std::optional<std::string> {
    auto it = e.find(key);
    if (it == e.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  size_t index = 0;
  for (const json& e : doc["reports"]) {
    // Taken before the checks can skip an entry, so the number in a warning is the entry's place
    // in the file, counted from 0.
    const size_t at = index++;
    if (!e.is_object()) {
      engine::log::Warning("{0}: report {1} is not a record; left out", file_.string(), at);
      continue;
    }
    Report r;
    auto id = text_of(e, "reportId"), user = text_of(e, "userID"), version = text_of(e, "version"), name = text_of(e, "name"),
         kind = text_of(e, "kind");
    bool sound = id && ValidId(*id) && user && user->size() <= kMaxTextLength && version && version->size() <= kMaxTextLength && name &&
                 !name->empty() && name->size() <= kMaxTextLength && kind && ValidKind(*kind);
    if (!sound) {
      engine::log::Warning("{0}: report {1} cannot be sent as stored; left out", file_.string(), at);
      continue;
    }
    // Ids must be unique in the list, because Remove erases by id: a twin would vanish with the
    // first one's answer. The earlier entry wins.
    if (std::any_of(reports_.begin(), reports_.end(), [&](const Report& o) { return o.reportId == *id; })) {
      engine::log::Warning("{0}: report {1} repeats the id {2}; left out", file_.string(), at, *id);
      continue;
    }
    if (reports_.size() >= kMaxReports) {
      engine::log::Warning("{0}: more than {1} reports; the rest are left out", file_.string(), kMaxReports);
      break;
    }
    r.reportId = *id;
    r.userID = *user;
    r.version = *version;
    r.name = *name;
    r.kind = *kind;
    // A count is at least one detection and fits the field the server reads.
    const json& c = e.contains("count") ? e["count"] : json();
    // A count that is missing or not an integer becomes 1. Integers are clamped: 0 becomes 1, and
    // 5000000000 becomes 2147483647.
    int64_t count = c.is_number_integer() ? c.get<int64_t>() : 1;
    int64_t kept = std::clamp<int64_t>(count, 1, std::numeric_limits<int32_t>::max());
    // The second test is needed for a missing or non-integer count: there both values are 1, and
    // the comparison alone would give no warning.
    if (kept != count || !c.is_number_integer()) {
      engine::log::Warning("stored value {0} = {1} is out of range; repaired to {2}", file_.filename().string() + ":" + r.reportId + ".count",
                           c.is_null() ? std::string("none") : c.dump(), kept);
    }
    r.count = static_cast<int>(kept);
    reports_.push_back(std::move(r));
  }
}

bool PendingReports::Save() {
  try {
    // Removing a file that is not there sets no error, so saving an empty list twice succeeds.
    if (reports_.empty()) {
      std::error_code ec;
      fs::remove(file_, ec);
      // Thrown so that a failed removal is logged and returned as false by the same handler as a
      // failed write.
      if (ec) throw fs::filesystem_error("remove", file_, ec);
      return true;
    }
    json list = json::array();
    for (const Report& r : reports_) {
      list.push_back({{"reportId", r.reportId}, {"userID", r.userID}, {"version", r.version}, {"name", r.name}, {"kind", r.kind}, {"count", r.count}});
    }
    engine::WriteFileAtomic(file_, json{{"reports", list}}.dump(1));
    return true;
  } catch (const std::exception& e) {
    engine::log::Error("the waiting anti-tamper reports cannot be written: {0}", e.what());
    return false;
  }
}

bool PendingReports::Add(Report report) {
  // A full list turns the new report away and keeps the older ones: with 256 waiting, the next is
  // refused.
  if (reports_.size() >= kMaxReports) {
    engine::log::Error("{0} reports are already waiting; the report of {1} is not kept", kMaxReports, report.name);
    return false;
  }
  reports_.push_back(std::move(report));
  return true;
}

// The view must not point into the list itself, since erase_if moves reports while it is still
// comparing. An id that is not in the list changes nothing.
void PendingReports::Remove(std::string_view reportId) {
  std::erase_if(reports_, [reportId](const Report& r) { return r.reportId == reportId; });
}
