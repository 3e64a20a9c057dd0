#pragma once
// A small room: eight damped feedback combs in parallel, then four all-passes, per side, the
// two sides tuned apart for width.
#include <array>
#include <cstddef>
#include <vector>

namespace sfxgen {

struct ReverbSettings {
  double size = 0.0;   // 0..1, longer tail; 0 with no send turns it off
  double damp = 0.5;   // 0..1, darker tail
  double width = 1.0;  // 0 mono .. 1 full stereo
  double send = 0.0;   // effects: how much of the dry sound goes in
  bool enabled = false;
};

class Reverb {
 public:
  explicit Reverb(const ReverbSettings& settings);
  void Step(double& left, double& right);
  // Samples until a sound fed in has died away by 120 dB.
  std::size_t RingFrames() const;

 private:
  struct Comb {
    std::vector<double> line;
    std::size_t at = 0;
    double low = 0.0;
  };
  struct AllPass {
    std::vector<double> line;
    std::size_t at = 0;
  };
  struct Side {
    std::array<Comb, 8> combs;
    std::array<AllPass, 4> allPasses;
  };
  double Run(Side& side, double input) const;

  Side left_, right_;
  double feedback_;
  double damp_;
  double width_;
};

}  // namespace sfxgen
