/*
 * Gathers the course of one run and turns it into a table, a CSV or figures that can be compared
 * across seeds. Observe is fed the game clock and marks milestones, notes each new highest drill
 * and samples on a time grid, while the player's own events (returns, session starts, fairystone)
 * are added as they happen. The reporting methods only read these lists and rely on entries having
 * been added in time order. For several runs, Figures reduces a record to named rows, Write and
 * Read carry them as text, and PrintSpread matches them by name.
 */
#include "SimRecord.h"

#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

// The text is also the row name by which PrintSpread matches runs, so each milestone needs a name
// of its own.
std::string SimMilestone::Name() const {
  switch (kind) {
    case stage: return fmt::format("stage {0}", value);
    case level: return fmt::format("player level {0}", value);
    case drill: return fmt::format("drill level {0}", value);
  }
  return "?";
}

// Sample divides by the interval, so it must be above zero.
SimRecord::SimRecord(double sampleSeconds) : every_(sampleSeconds) {
  // The stages of the schedule the reserves were read from (stage 10 at 52 minutes, 30 at 8
  // hours, 50 at 19 hours, 100 at 3.8 days, 250 at 33 days).
  for (int st : {2, 10, 30, 50, 100, 250}) milestones_.push_back({SimMilestone::stage, st, {}});
  for (int lv : {3, 5, 10, 20, 30, 50}) milestones_.push_back({SimMilestone::level, lv, {}});
  for (int lv : {10, 15, 20, 25, 30, 40, 50, 60}) milestones_.push_back({SimMilestone::drill, lv, {}});
}

// Does nothing until the level, stage and drill data exist, so Sample can read them unchecked when
// called from here.
void SimRecord::Observe(double now) {
  if (!LvData::current || !StageData::current || !DrillData::current || !DrillData::current->maxDrillLv) return;
  const int level = LvData::current->level();
  const int stage = StageData::current->currentStage();
  const int drill = DrillData::current->MaxLv();
  // The first time at or past the target is kept, even if the value falls later. A jump from stage
  // 9 to 31 between two calls gives stages 10 and 30 the same time.
  for (SimMilestone& m : milestones_) {
    if (m.reached) continue;
    int value = m.kind == SimMilestone::stage ? stage : m.kind == SimMilestone::level ? level : drill;
    if (value >= m.value) m.reached = now;
  }
  // Only a rise is noted, so the levels in the list strictly increase; LongestDrillWait stops
  // early on the strength of that.
  if (drill > lastDrill_) {
    newDrills_.emplace_back(now, drill);
    lastDrill_ = drill;
  }
  if (now >= nextSample_) Sample(now);
}

// Takes a row at once, on the grid or off it, and moves the next due time to the following grid
// point: with a 60 s interval, a row at 130 s makes the next one due at 180 s. Purse, field and
// dug gold may be absent and read as "0"; the level, stage and drill data must exist.
void SimRecord::Sample(double now) {
  SimSample s;
  s.time = now;
  s.gold = CurrencyData::current && CurrencyData::current->Gold ? CurrencyData::current->Gold->val().ToString() : "0";
  s.goldPerSec = DrillContainer::current ? DrillContainer::current->GoldPerSecond().ToString() : "0";
  s.level = LvData::current->level();
  s.stage = StageData::current->currentStage();
  s.drill = DrillData::current->MaxLv();
  s.stageDug = StageData::current->DigGold ? StageData::current->DigGold->val().ToString() : "0";
  samples_.push_back(std::move(s));
  // A long absence leaves one sample at the launch, then the grid again.
  nextSample_ = (std::floor(now / every_) + 1) * every_;
}

void SimRecord::Returned(double now, bool somethingToBuy) {
  ++returns_;
  if (!somethingToBuy) emptyReturnTimes_.push_back(now);
  Sample(now);
}

// Empty both for a milestone not reached yet and for one that is not in the list.
std::optional<double> SimRecord::Reached(SimMilestone::Kind kind, int value) const {
  for (const SimMilestone& m : milestones_) {
    if (m.kind == kind && m.value == value) return m.reached;
  }
  return std::nullopt;
}

// Each wait runs from one new drill to the next, the last one to `end`. With drills 1, 2 and 3
// found at 0, 100 and 700 s and an end at 1000 s, the waits are 100, 600 and 300 s, so the answer
// is 600 s at drill 2. On a tie the earlier wait stays.
SimRecord::Wait SimRecord::LongestDrillWait(int below, double end) const {
  Wait w;
  for (size_t i = 0; i < newDrills_.size(); ++i) {
    auto [at, lv] = newDrills_[i];
    if (lv >= below) break;
    double next = i + 1 < newDrills_.size() ? newDrills_[i + 1].first : end;
    if (next - at > w.seconds) w = {next - at, at, lv};
  }
  return w;
}

// Rounds to whole seconds before splitting, so 59.6 gives 0:01:00 and not 60 in the seconds place.
// 93784 gives 1d 02:03:04.
std::string SimRecord::Duration(double seconds) {
  auto s = static_cast<long long>(std::llround(seconds));
  long long d = s / 86400, h = s / 3600 % 24, m = s / 60 % 60;
  s %= 60;
  if (d > 0) return fmt::format("{0}d {1:02}:{2:02}:{3:02}", d, h, m, s);
  return fmt::format("{0}:{1:02}:{2:02}", h, m, s);
}

void SimRecord::PrintTable(std::ostream& out, const std::string& title, double end) const {
  out << title << "\n";
  out << fmt::format("{0:<18} {1:>14} {2:>12}\n", "milestone", "game time", "seconds");
  for (const SimMilestone& m : milestones_) {
    if (m.reached) {
      out << fmt::format("{0:<18} {1:>14} {2:>12.1f}\n", m.Name(), Duration(*m.reached), *m.reached);
    } else {
      out << fmt::format("{0:<18} {1:>14} {2:>12}\n", m.Name(), "not reached", "-");
    }
  }
  if (!samples_.empty()) {
    const SimSample& last = samples_.back();
    out << fmt::format("at the end: player level {0}, stage {1}, highest drill {2}, gold {3}, {4} gold a second\n", last.level,
                       last.stage, last.drill, last.gold, last.goldPerSec);
  }
  Wait w = LongestDrillWait(30, end);
  if (w.level > 0) {
    out << fmt::format("longest wait for a new highest drill below level 30: {0} (at drill {1}, from {2})\n", Duration(w.seconds), w.level,
                       Duration(w.from));
  }
  if (returns_ > 0) {
    out << fmt::format("returns after an absence: {0}, with nothing to buy: {1}", returns_, emptyReturnTimes_.size());
    // When they were shows whether the early game (no offline reward below level 3) or the
    // prices are at fault.
    for (size_t i = 0; i < emptyReturnTimes_.size() && i < 8; ++i) out << (i == 0 ? " (at " : ", ") << Duration(emptyReturnTimes_[i]);
    if (emptyReturnTimes_.size() > 8) out << ", ...";
    out << (emptyReturnTimes_.empty() ? "\n" : ")\n");
  }
  if (!advertTimes_.empty()) out << fmt::format("adverts watched: {0} ({1} of watching)\n", advertTimes_.size(), Duration(advertSeconds_));
  if (sessionStarts_.size() > 1) {
    int played = 0;
    int with = SessionsWithNewDrill(10, &played);
    out << fmt::format("sessions: {0}; of the first {1}, {2} with a new highest drill\n", sessionStarts_.size(), played, with);
  }
  if (offlineRewards_ > 0) {
    out << fmt::format("offline rewards collected: {0} ({1} tripled), {2:.3g} gold in all\n", offlineRewards_, offlineTripled_, offlineGold_);
  }
  for (bool discount : {true, false}) {
    int level = 0;
    double at = 0;
    // Steps are stored in the order bought, so the last match holds the level reached.
    for (const Upgrade& u : upgrades_) {
      if (u.discount == discount) level = u.level, at = u.time;
    }
    if (level > 0) out << fmt::format("{0} upgrade: level {1}, the last step bought at {2}\n", discount ? "discount" : "rest-time", level, Duration(at));
  }
  if (!fairystone_.empty()) {
    out << "fairystone spent:";
    for (size_t i = 0; i < fairystone_.size(); ++i) out << (i ? ", " : " ") << fairystone_[i].second << " on " << fairystone_[i].first;
    out << "\n";
  }
}

void SimRecord::SessionStarted(double now) {
  sessionStarts_.push_back(now);
  Sample(now);
}

// Sums by purpose, keeping the order in which each was first paid for.
void SimRecord::FairystoneSpent(const std::string& on, int amount) {
  for (auto& [what, sum] : fairystone_) {
    if (what == on) {
      sum += amount;
      return;
    }
  }
  fairystone_.emplace_back(on, amount);
}

// A session's window runs to the start of the next, the absence included, and the last one has no
// end. A drill found exactly at a start belongs to the session beginning there.
int SimRecord::SessionsWithNewDrill(int count, int* played) const {
  int n = std::min<int>(count, static_cast<int>(sessionStarts_.size()));
  int with = 0;
  for (int i = 0; i < n; ++i) {
    double from = sessionStarts_[i];
    double to = i + 1 < static_cast<int>(sessionStarts_.size()) ? sessionStarts_[i + 1] : 1e300;
    // The first launch's starting drill does not count as one found.
    bool found = false;
    for (size_t k = 1; k < newDrills_.size() && !found; ++k) found = newDrills_[k].first >= from && newDrills_[k].first < to;
    if (found) ++with;
  }
  if (played) *played = n;
  return with;
}

// Some rows appear only when their event occurred, so two runs can yield different sets of rows.
SimFigures SimRecord::Figures(double end) const {
  SimFigures f;
  for (const SimMilestone& m : milestones_) f.rows.push_back({m.Name(), true, m.reached});
  Wait w = LongestDrillWait(30, end);
  f.rows.push_back({"longest wait for a new drill below 30", true, w.level > 0 ? std::optional<double>(w.seconds) : std::nullopt});
  if (returns_ > 0) f.rows.push_back({"returns with nothing to buy", false, static_cast<double>(emptyReturnTimes_.size())});
  if (sessionStarts_.size() > 1) f.rows.push_back({"first 10 sessions with a new drill", false, static_cast<double>(SessionsWithNewDrill(10))});
  if (!advertTimes_.empty()) f.rows.push_back({"adverts", false, static_cast<double>(advertTimes_.size())});
  for (bool discount : {true, false}) {
    std::optional<double> last;
    int level = 0;
    for (const Upgrade& u : upgrades_) {
      if (u.discount == discount) level = u.level, last = u.time;
    }
    // Once either upgrade has been bought both get rows, the untouched one with level 0.
    if (upgrades_.empty()) continue;
    f.rows.push_back({std::string(discount ? "discount" : "rest-time") + " upgrade level", false, static_cast<double>(level)});
    f.rows.push_back({std::string(discount ? "discount" : "rest-time") + " upgrade 10 bought", true, level >= 10 ? last : std::nullopt});
  }
  return f;
}

// One line per row: name, `d` or `n` for duration or plain number, then the value to three
// decimals or "-". A tab or line break in a name would break the format.
void SimFigures::Write(std::ostream& out) const {
  for (const Row& r : rows) out << r.name << '\t' << (r.duration ? 'd' : 'n') << '\t' << (r.value ? fmt::format("{0:.3f}", *r.value) : "-") << '\n';
}

SimFigures SimFigures::Read(std::istream& in) {
  SimFigures f;
  std::string line;
  while (std::getline(in, line)) {
    auto a = line.find('\t');
    auto b = a == std::string::npos ? a : line.find('\t', a + 1);
    // A line with fewer than two tabs is no row and is skipped.
    if (b == std::string::npos) continue;
    Row r{line.substr(0, a), line[a + 1] == 'd', {}};
    std::string v = line.substr(b + 1);
    if (v != "-") r.value = std::strtod(v.c_str(), nullptr);
    f.rows.push_back(std::move(r));
  }
  return f;
}

// Works on its own copy, since it sorts. {5, none, 3} becomes 3, 5, none: lowest 3, median 5,
// highest empty, one missing. With an even count both middle values must be present, so {3, 5,
// none, none} has no median.
SimSpread SimSpread::Of(std::vector<std::optional<double>> values) {
  SimSpread s;
  if (values.empty()) return s;
  // Not reached sorts after every figure reached.
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a && (!b || *a < *b); });
  for (const auto& v : values) s.missing += v ? 0 : 1;
  const size_t n = values.size();
  s.lowest = values.front();
  s.highest = values.back();
  if (n % 2 == 1) {
    s.median = values[n / 2];
  } else if (values[n / 2 - 1] && values[n / 2]) {
    s.median = (*values[n / 2 - 1] + *values[n / 2]) / 2;
  }
  return s;
}

void PrintSpread(std::ostream& out, const std::string& title, const std::vector<SimFigures>& runs) {
  out << title << "\n";
  out << fmt::format("{0:<38} {1:>14} {2:>14} {3:>14}\n", "milestone", "median", "lowest", "highest");
  if (runs.empty()) return;
  // The first run decides which rows are shown and in what order; a run without a row of that name
  // counts as not having reached it.
  for (const SimFigures::Row& row : runs.front().rows) {
    std::vector<std::optional<double>> values;
    for (const SimFigures& run : runs) {
      std::optional<double> v;
      for (const SimFigures::Row& r : run.rows) {
        if (r.name == row.name) v = r.value;
      }
      values.push_back(v);
    }
    SimSpread s = SimSpread::Of(values);
    auto text = [&](const std::optional<double>& v) {
      if (!v) return std::string("not reached");
      return row.duration ? SimRecord::Duration(*v) : fmt::format("{0:g}", *v);
    };
    std::string highest = text(s.highest);
    // With any run missing there is no true highest, so the column tells how many missed.
    if (s.missing > 0) highest = fmt::format("{0} missed", s.missing);
    out << fmt::format("{0:<38} {1:>14} {2:>14} {3:>14}\n", row.name, text(s.median), text(s.lowest), highest);
  }
}

void SimRecord::WriteCsv(std::ostream& out) const {
  out << "seconds,gold,gold_per_second,player_level,stage,highest_drill,stage_dug\n";
  for (const SimSample& s : samples_) {
    out << fmt::format("{0:.1f},{1},{2},{3},{4},{5},{6}\n", s.time, s.gold, s.goldPerSec, s.level, s.stage, s.drill, s.stageDug);
  }
}
