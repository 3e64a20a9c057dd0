#pragma once
// Plays a score into 16-bit samples: notes onto a dry bus and the echo and reverb sends, the
// effects over their sends, then level and format.
#include <cstdint>
#include <vector>

#include "Score.h"

namespace sfxgen {

struct Rendered {
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  double peakDb = 0.0;
  double rmsDb = 0.0;
};

class ScoreRenderer {
 public:
  static Rendered Render(const Score& score);
};

}  // namespace sfxgen
