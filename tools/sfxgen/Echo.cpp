#include "Echo.h"

#include <algorithm>
#include <cmath>

#include "DspMath.h"

namespace sfxgen {

Echo::Echo(const EchoSettings& settings)
    : lineLeft_(std::max<std::size_t>(
                    1, static_cast<std::size_t>(std::floor(settings.seconds * kSampleRate + 0.5))),
                0.0),
      lineRight_(lineLeft_.size(), 0.0),
      feedback_(settings.feedback),
      damp_(1.0 - Exp(-2.0 * kPi * settings.dampHz / kSampleRate)) {}

std::size_t Echo::RingFrames() const {
  // Each repeat is `feedback` times the one before.
  if (feedback_ <= 0.0) return 2 * lineLeft_.size();
  const double trips = Log(1e-6) / Log(feedback_);
  return static_cast<std::size_t>(Floor(trips + 1.0)) * lineLeft_.size() + lineLeft_.size();
}

void Echo::Step(double& left, double& right) {
  const double outLeft = lineLeft_[at_];
  const double outRight = lineRight_[at_];
  lowLeft_ += damp_ * (outLeft - lowLeft_);
  lowRight_ += damp_ * (outRight - lowRight_);
  // The input enters on the left; each repeat crosses to the other side.
  lineLeft_[at_] = 0.5 * (left + right) + feedback_ * lowRight_;
  lineRight_[at_] = feedback_ * lowLeft_;
  if (++at_ == lineLeft_.size()) at_ = 0;
  left = outLeft;
  right = outRight;
}

}  // namespace sfxgen
