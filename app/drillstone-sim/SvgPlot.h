#pragma once
// The samples of a run as a small SVG: above, gold and gold a second on a log scale; below,
// player level, highest drill and stage. Written by hand: a few hundred lines of text.
#include "SimRecord.h"

#include <iosfwd>
#include <string>
#include <vector>

class SvgPlot {
 public:
  static void Write(std::ostream& out, const std::vector<SimSample>& samples, const std::string& title);
  // log10 of a non-negative decimal number; 0 for "0".
  static double Log10(const std::string& decimal);
};
