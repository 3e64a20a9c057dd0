#pragma once
// The view of one cell of a recycling list, for a panel's CellView: a cell scrolled out of
// view is taken back, or a new one is made from the panel's template; either is named after
// its index ("cell7", the name the driver taps). The panel then fills it for the index.
#include "engine/scene/ScrollView.h"

#include <functional>
#include <memory>
#include <string>

template <class Cell>
Cell* TakeListCell(engine::RecyclingList& list, int index, const std::function<std::unique_ptr<Cell>()>& makeCell) {
  auto* cell = static_cast<Cell*>(list.Dequeue("cell"));
  if (!cell) {
    if (!makeCell) return nullptr;
    cell = static_cast<Cell*>(list.Adopt(makeCell(), "cell"));
  }
  cell->SetName("cell" + std::to_string(index));
  return cell;
}
