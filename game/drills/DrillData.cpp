#include "drills/DrillData.h"

#include "balance/StoredRanges.h"
#include "balance/FormulaData.h"
#include "engine/core/Log.h"
#include "persistence/DataSaveBinary.h"
#include "values/StoreKey.h"
#include "values/StoredRange.h"
#include "startup/GameControl.h"
#include "startup/VxGameControl.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

void DrillData::MakeData() {
  maxDrillLv.emplace(category, "maxlv");
  if (maxDrillLv->val() == 0) maxDrillLv->val(1);
  StoredRanges::Hold(*maxDrillLv, StoredRanges::Limits{});
  dataMadeCount.emplace("drill", "datamade");
  dataObjects.clear();
  dataSortObjects.clear();
  const int total = FormulaData::MaxDrillCountCell;
  int made = dataMadeCount->val();
  if (made < total) {
    for (int n = 0; n < made; ++n) dataObjects.push_back(std::make_unique<DrillDataObject>(n));
    for (int n = std::max(made, 0); n < total; ++n) {
      auto record = std::make_unique<DrillDataObject>(n);
      record->index.val(-1);
      dataObjects.push_back(std::move(record));
    }
    dataMadeCount->val(total);
  } else {
    for (int n = 0; n < total; ++n) dataObjects.push_back(std::make_unique<DrillDataObject>(n));
  }
  RepairRecords();
  waitingDrills.emplace(category, "queue");
  if (const std::optional<std::string>& text = waitingDrills->val()) {
    std::vector<std::string> repairs;
    std::deque<int> levels = ReadQueue(*text, &repairs);
    for (const std::string& r : repairs) engine::log::Warning("stored value {0} = \"{1}\": {2}", waitingDrills->key(), *text, r);
    if (!repairs.empty()) StoreWaitingDrills(levels);
  }
  // After the defaults and repairs: those are no new highest level to celebrate.
  if (!eventAdded) {
    maxDrillLv->DataChangeEvent.Add([this](int32_t v) { MaxDrillLvChangeEvent(v); });
    eventAdded = true;
  }
  CopyDataSortObject();

  if (VxGameControl::DevMode()) {
    if (GameControl::current && GameControl::current->ResetAllDrillData) {
      for (auto& r : dataObjects) {
        r->index.val(-1);
        r->Lv.val(0);
        r->nowWork.val(false);
        r->goldBox.val(false);
      }
      waitingDrills->val(std::nullopt);
    }
    int previous = -1;
    for (auto& r : dataObjects) {
      if (r->index.val() <= 0) continue;
      if (r->index.val() == previous) engine::log::Error("같은 인덱스가 중복됩니다. {0}", r->index.val());
      previous = r->index.val();
    }
  }
}

void DrillData::RepairRecords() {
  // A drill's level, a cell that is a cell, and work only for a drill on the board; where a
  // drill goes when its cell is taken or locked is the board's to say (MergeControl).
  const StoredRanges::Limits limits;
  for (auto& r : dataObjects) {
    const int lowest = static_cast<int>(StoredRanges::Of(r->index.key(), limits).lo);
    if (r->index.val() < lowest) {
      stored_range::Warn(r->index.key(), r->index.val(), lowest);
      r->index.val(lowest);
    }
    if (r->index.val() == -1) {
      if (r->nowWork.val()) {
        stored_range::Warn(r->nowWork.key(), 1, 0);
        r->nowWork.val(false);
      }
      if (r->goldBox.val()) {
        stored_range::Warn(r->goldBox.key(), 1, 0);  // no drill, so no box
        r->goldBox.val(false);
      }
      continue;
    }
    if (r->goldBox.val() && r->nowWork.val()) {
      // A drill in its box cannot have been sent to work; the unpaid gold box is worth more
      // than the work, so the drill comes back to the board in it.
      stored_range::Warn(r->nowWork.key(), 1, 0);
      r->nowWork.val(false);
    }
    // A drill on the board has a level.
    const StoredRanges::Range lv = StoredRanges::Of(r->Lv.key(), limits);
    stored_range::Hold(r->Lv, std::max<int>(static_cast<int>(lv.lo), 1), static_cast<int>(lv.hi));
    if (r->Lv.val() > maxDrillLv->val()) {
      // The highest level never lies below a drill the player owns; no celebration for it.
      stored_range::Warn(maxDrillLv->key(), maxDrillLv->val(), r->Lv.val());
      maxDrillLv->val(r->Lv.val());
    }
  }
  // An empty record keeps its last drill's level, which no drill can have passed the highest:
  // the next drill placed in it starts from that level (and would raise the highest to it).
  for (auto& r : dataObjects) {
    if (r->index.val() != -1) continue;
    const StoredRanges::Range lv = StoredRanges::Of(r->Lv.key(), limits);
    stored_range::Hold(r->Lv, static_cast<int>(lv.lo), std::min(static_cast<int>(lv.hi), maxDrillLv->val()));
  }
}

std::deque<int> DrillData::WaitingDrills() const {
  if (!waitingDrills || !waitingDrills->val()) return {};
  return ReadQueue(*waitingDrills->val());
}

void DrillData::StoreWaitingDrills(const std::deque<int>& levels) {
  if (!waitingDrills) return;
  // No drill waiting leaves no key, as in a save from before the queue was kept.
  if (levels.empty()) {
    if (waitingDrills->val()) waitingDrills->val(std::nullopt);
    return;
  }
  waitingDrills->val(QueueText(levels));
}

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A whole decimal number, or nothing.
std::optional<int64_t> Whole(std::string_view s) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::deque<int> DrillData::ReadQueue(std::string_view text, std::vector<std::string>* repairs) {
  std::deque<int> levels;
  auto note = [repairs](std::string line) {
    if (repairs) repairs->push_back(std::move(line));
  };
  if (Trimmed(text).empty()) return levels;
  const StoredRanges::Range range = StoredRanges::Of(StoreKey::Of(category, "queue").text, {});
  bool cut = false;
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find(',', start), text.size());
    const std::string_view run = Trimmed(text.substr(start, end - start));
    start = end + 1;
    // A run is a level, or a level and a count: "7" or "7x4".
    const size_t x = run.find('x');
    std::optional<int64_t> lv = Whole(run.substr(0, x));
    std::optional<int64_t> count = x == std::string_view::npos ? std::optional<int64_t>(1) : Whole(run.substr(x + 1));
    if (!lv || !count) {
      note(fmt::format("\"{0}\" does not read; dropped", run));
      continue;
    }
    if (*count < 1) {
      note(fmt::format("\"{0}\" counts no drill; dropped", run));
      continue;
    }
    const int64_t held = std::clamp<int64_t>(*lv, range.lo, range.hi);
    if (held != *lv) note(fmt::format("level {0} held to {1}", *lv, held));
    const int64_t room = kQueueLimit - static_cast<int64_t>(levels.size());
    if (*count > room) cut = true;
    levels.insert(levels.end(), static_cast<size_t>(std::min(*count, room)), static_cast<int>(held));
  }
  if (cut) note(fmt::format("more than {0} drills waiting; cut to {0}", kQueueLimit));
  return levels;
}

std::string DrillData::QueueText(const std::deque<int>& levels) {
  std::string text;
  for (size_t i = 0; i < levels.size();) {
    size_t j = i;
    while (j < levels.size() && levels[j] == levels[i]) ++j;
    if (!text.empty()) text += ',';
    text += j - i == 1 ? std::to_string(levels[i]) : fmt::format("{0}x{1}", levels[i], j - i);
    i = j;
  }
  return text;
}

DrillDataObject* DrillData::GetEmptyData() {
  for (auto& r : dataObjects) {
    if (r->index.val() == -1) return r.get();
  }
  return nullptr;
}

void DrillData::CopyDataSortObject() {
  dataSortObjects.clear();
  for (auto& r : dataObjects) dataSortObjects.push_back({r->Lv.val(), r->index.val(), r->num});
}

void DrillData::SortingDataObject() {
  CopyDataSortObject();
  std::stable_sort(dataSortObjects.begin(), dataSortObjects.end(), [](const auto& a, const auto& b) { return a.lv > b.lv; });
  std::erase_if(dataSortObjects, [](const auto& s) { return s.index < 0; });
  for (size_t p = 0; p < dataSortObjects.size(); ++p) {
    DrillDataObject* r = dataObjects[dataSortObjects[p].num].get();
    r->index.val(static_cast<int>(p));
    DataChange(r);
  }
}

int DrillData::LoadedMaxLv() const {
  if (maxDrillLv) return MaxLv();
  const DataSaveBinary* store = DataSaveBinary::current;
  if (!store || !store->dataMade()) return 0;
  // Held to the key's range as MakeData will hold it (a missing 0 reads as level 1).
  const StoredRanges::Range range = StoredRanges::Of(StoreKey::Of(category, "maxlv").text, {});
  return static_cast<int>(std::clamp<int64_t>(store->GetInt(range.key), range.lo, range.hi));
}

void DrillData::MaxDrillLvChangeEvent(int val) { maxDrillLvUpEvent.Raise(val); }

nlohmann::json DrillData::StateJson() const {
  if (!maxDrillLv) return nlohmann::json::object();
  return {{"maxDrillLevel", maxDrillLv->val()}};
}
