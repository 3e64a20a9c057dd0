#include "Reverb.h"

#include "DspMath.h"

namespace sfxgen {

namespace {
// Prime delay lengths in samples at 44.1 kHz (25 to 37 ms for the combs, 5 to 13 ms for the
// all-passes), so no two echoes line up; the right side's differ from the left's for width.
constexpr std::array<std::size_t, 8> kCombsLeft = {1103, 1171, 1259, 1327, 1409, 1481, 1553, 1621};
constexpr std::array<std::size_t, 8> kCombsRight = {1129, 1193, 1277, 1361, 1427, 1499, 1571, 1637};
constexpr std::array<std::size_t, 4> kAllPassesLeft = {557, 439, 337, 227};
constexpr std::array<std::size_t, 4> kAllPassesRight = {571, 457, 353, 241};
// Keeps the eight combs' sum near the level of the input.
constexpr double kInputGain = 0.03;
}  // namespace

Reverb::Reverb(const ReverbSettings& settings)
    : feedback_(0.70 + 0.28 * settings.size), damp_(0.4 * settings.damp), width_(settings.width) {
  for (std::size_t i = 0; i < kCombsLeft.size(); ++i) {
    left_.combs[i].line.assign(kCombsLeft[i], 0.0);
    right_.combs[i].line.assign(kCombsRight[i], 0.0);
  }
  for (std::size_t i = 0; i < kAllPassesLeft.size(); ++i) {
    left_.allPasses[i].line.assign(kAllPassesLeft[i], 0.0);
    right_.allPasses[i].line.assign(kAllPassesRight[i], 0.0);
  }
}

double Reverb::Run(Side& side, double input) const {
  double sum = 0.0;
  for (Comb& comb : side.combs) {
    const double out = comb.line[comb.at];
    comb.low = out * (1.0 - damp_) + comb.low * damp_;
    comb.line[comb.at] = input + comb.low * feedback_;
    if (++comb.at == comb.line.size()) comb.at = 0;
    sum += out;
  }
  for (AllPass& pass : side.allPasses) {
    const double delayed = pass.line[pass.at];
    pass.line[pass.at] = sum + delayed * 0.5;
    if (++pass.at == pass.line.size()) pass.at = 0;
    sum = delayed - sum;
  }
  return sum;
}

std::size_t Reverb::RingFrames() const {
  // The shortest comb decays slowest per sample; the all-passes add their lengths once.
  const double trips = Log(1e-6) / Log(feedback_);
  std::size_t allPasses = 0;
  for (std::size_t length : kAllPassesRight) allPasses += length;
  return static_cast<std::size_t>(Floor(trips + 1.0)) * kCombsLeft[0] + allPasses;
}

void Reverb::Step(double& left, double& right) {
  const double input = (left + right) * kInputGain;
  const double wetLeft = Run(left_, input);
  const double wetRight = Run(right_, input);
  const double same = 0.5 + 0.5 * width_, cross = 0.5 - 0.5 * width_;
  left = wetLeft * same + wetRight * cross;
  right = wetRight * same + wetLeft * cross;
}

}  // namespace sfxgen
