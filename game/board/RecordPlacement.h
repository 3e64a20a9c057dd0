#pragma once
// Where the drills of loaded records go on the board. A saved cell is trusted only when it is
// open and no earlier record claims it; a drill whose cell is taken, locked or not a cell at
// all moves to the first free open cell, or waits in the queue when there is none. Working
// drills beyond the field's slots stop working. No drill is lost.
#include <vector>

struct RecordPlacement {
  struct Record {
    int cell;      // the saved cell; below 0 for an empty record
    bool working;
  };
  struct Result {
    std::vector<int> cell;        // per record: its cell, or −1 (empty or queued)
    std::vector<bool> working;    // per record
    std::vector<int> queued;      // records that wait for a cell, in record order
  };

  static Result Place(const std::vector<Record>& records, int openCells, int workingSlots);
};
