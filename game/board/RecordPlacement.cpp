#include "board/RecordPlacement.h"

#include <algorithm>

RecordPlacement::Result RecordPlacement::Place(const std::vector<Record>& records, int openCells, int workingSlots) {
  const size_t n = records.size();
  openCells = std::max(openCells, 0);
  Result out{std::vector<int>(n, -1), std::vector<bool>(n, false), {}};
  std::vector<bool> taken(static_cast<size_t>(openCells), false);
  std::vector<size_t> homeless;
  // Records keep their own cells first, in record order.
  for (size_t i = 0; i < n; ++i) {
    int c = records[i].cell;
    if (c < 0) continue;
    if (c < openCells && !taken[static_cast<size_t>(c)]) {
      taken[static_cast<size_t>(c)] = true;
      out.cell[i] = c;
    } else {
      homeless.push_back(i);
    }
  }
  int next = 0;
  for (size_t i : homeless) {
    while (next < openCells && taken[static_cast<size_t>(next)]) ++next;
    if (next < openCells) {
      taken[static_cast<size_t>(next)] = true;
      out.cell[i] = next;
    } else {
      out.queued.push_back(static_cast<int>(i));
    }
  }
  // Work only on the board, and no more than the slots allow (the first ones in record order).
  int working = 0;
  for (size_t i = 0; i < n; ++i) {
    if (out.cell[i] < 0 || !records[i].working || working >= workingSlots) continue;
    out.working[i] = true;
    ++working;
  }
  return out;
}
