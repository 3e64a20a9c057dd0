#pragma once
// Ping-pong echo: repeats alternate left and right, each one darker than the last.
#include <cstddef>
#include <vector>

namespace sfxgen {

struct EchoSettings {
  double seconds = 0.0;  // 0 turns the echo off
  double feedback = 0.35;
  double dampHz = 4000.0;  // low-pass in the feedback path
  double send = 0.0;       // effects: how much of the dry sound goes in
};

class Echo {
 public:
  explicit Echo(const EchoSettings& settings);
  void Step(double& left, double& right);
  // Samples until a sound fed in has died away by 120 dB.
  std::size_t RingFrames() const;

 private:
  std::vector<double> lineLeft_, lineRight_;
  std::size_t at_ = 0;
  double feedback_;
  double damp_;
  double lowLeft_ = 0.0, lowRight_ = 0.0;
};

}  // namespace sfxgen
