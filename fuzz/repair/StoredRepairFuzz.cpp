// libFuzzer: the repair of loaded drill records. Whatever cells and work flags a save claims,
// every drill ends on an open cell of its own or in the queue, a drill on a sound cell keeps
// it, and no more drills work than there are slots.
#include "board/RecordPlacement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int openCells = data[0] % 20;
  int slots = data[1] % 12;
  std::vector<RecordPlacement::Record> records;
  for (size_t i = 2; i + 2 < size && records.size() < 15; i += 3) {
    int cell = static_cast<int16_t>(data[i] | (data[i + 1] << 8)) % 40;
    records.push_back({cell, (data[i + 2] & 1) != 0});
  }
  auto placed = RecordPlacement::Place(records, openCells, slots);
  Require(placed.cell.size() == records.size() && placed.working.size() == records.size());
  std::vector<int> owner(static_cast<size_t>(openCells), -1);
  int drills = 0, working = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    bool drill = records[i].cell >= 0;
    drills += drill;
    int c = placed.cell[i];
    if (!drill) Require(c == -1 && !placed.working[i]);
    if (c >= 0) {
      Require(c < openCells && owner[static_cast<size_t>(c)] == -1);
      owner[static_cast<size_t>(c)] = static_cast<int>(i);
    }
    if (placed.working[i]) Require(c >= 0 && records[i].working), ++working;
  }
  // A drill on an open cell that no earlier record claimed keeps it.
  for (size_t i = 0; i < records.size(); ++i) {
    int c = records[i].cell;
    if (c < 0 || c >= openCells) continue;
    bool first = true;
    for (size_t j = 0; j < i; ++j) first &= records[j].cell != c;
    if (first) Require(placed.cell[i] == c);
  }
  int onBoard = 0;
  for (int o : owner) onBoard += o >= 0;
  Require(onBoard + static_cast<int>(placed.queued.size()) == drills);  // no drill lost
  Require(working <= slots);
  return 0;
}
