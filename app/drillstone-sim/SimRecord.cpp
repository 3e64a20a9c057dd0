/*
 * Gathers the figures of a run and turns them into the summary and the CSV. Observe reads the
 * game's progress at the given time, stamps milestones, lists each rise of the highest drill and
 * adds a sample when the grid is due; Returned adds one out of turn after an absence. PrintTable,
 * WriteCsv and the queries only read what those calls stored. Times must be passed in ascending
 * order, since waits are differences between neighbouring entries.
 */
#include "SimRecord.h"

#include "drills/CurrencyData.h"
#include "drills/DrillContainer.h"
#include "drills/DrillData.h"
#include "drills/LvData.h"
#include "drills/StageData.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

std::string SimMilestone::Name() const {
  switch (kind) {
    case stage: return fmt::format("stage {0}", value);
    case level: return fmt::format("player level {0}", value);
    case drill: return fmt::format("drill level {0}", value);
  }
  return "?";
}

SimRecord::SimRecord(double sampleSeconds) : every_(sampleSeconds) {
  // The order here is the order of the printed table. Reached knows only these values: asked for
  // player level 7 it returns nullopt, just as for a milestone not yet met.
  milestones_.push_back({SimMilestone::stage, 2, {}});
  for (int lv : {3, 5, 10, 20, 30}) milestones_.push_back({SimMilestone::level, lv, {}});
  for (int lv : {10, 20, 30, 40, 50, 60}) milestones_.push_back({SimMilestone::drill, lv, {}});
}

void SimRecord::Observe(double now) {
  if (!LvData::current || !StageData::current || !DrillData::current || !DrillData::current->maxDrillLv) return;
  const int level = LvData::current->level();
  const int stage = StageData::current->currentStage();
  const int drill = DrillData::current->MaxLv();
  for (SimMilestone& m : milestones_) {
    // The first time stands. One look can meet several milestones: a jump from player level 2 to 5
    // stamps both 3 and 5 with the same time.
    if (m.reached) continue;
    int value = m.kind == SimMilestone::stage ? stage : m.kind == SimMilestone::level ? level : drill;
    if (value >= m.value) m.reached = now;
  }
  // Only a rise is stored, so the levels in newDrills_ strictly ascend; LongestDrillWait depends
  // on that.
  if (drill > lastDrill_) {
    newDrills_.emplace_back(now, drill);
    lastDrill_ = drill;
  }
  if (now >= nextSample_) Sample(now);
}

void SimRecord::Sample(double now) {
  SimSample s;
  s.time = now;
  s.gold = CurrencyData::current && CurrencyData::current->Gold ? CurrencyData::current->Gold->val().ToString() : "0";
  s.goldPerSec = DrillContainer::current ? DrillContainer::current->GoldPerSecond().ToString() : "0";
  s.level = LvData::current->level();
  s.stage = StageData::current->currentStage();
  s.drill = DrillData::current->MaxLv();
  samples_.push_back(std::move(s));
  // A long absence leaves one sample at the launch, then the grid again.
  nextSample_ = (std::floor(now / every_) + 1) * every_;
}

void SimRecord::Returned(double now, bool somethingToBuy) {
  ++returns_;
  if (!somethingToBuy) emptyReturnTimes_.push_back(now);
  // This also moves nextSample_ past `now`, so the next Observe adds no second row for the same
  // moment.
  Sample(now);
}

std::optional<double> SimRecord::Reached(SimMilestone::Kind kind, int value) const {
  for (const SimMilestone& m : milestones_) {
    if (m.kind == kind && m.value == value) return m.reached;
  }
  return std::nullopt;
}

// Each entry waits until the next one, the last until `end`. With (0 s, 1), (100 s, 2), (400 s, 5)
// and an end of 1000 s the waits are 100, 300 and 600, giving 600 s from 400 s at drill 5. Of
// equal waits the earliest is kept.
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

std::string SimRecord::Duration(double seconds) {
  // Rounded once before splitting, so that 59.7 becomes 0:01:00 and not 0:00:60. 90061 gives 1d
  // 01:01:01.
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
  // Recorded drill levels start above 0, so level 0 means that no wait was found.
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
  if (adverts_ > 0) out << fmt::format("adverts watched: {0} ({1} of watching)\n", adverts_, Duration(advertSeconds_));
}

void SimRecord::WriteCsv(std::ostream& out) const {
  out << "seconds,gold,gold_per_second,player_level,stage,highest_drill\n";
  for (const SimSample& s : samples_) {
    out << fmt::format("{0:.1f},{1},{2},{3},{4},{5}\n", s.time, s.gold, s.goldPerSec, s.level, s.stage, s.drill);
  }
}
