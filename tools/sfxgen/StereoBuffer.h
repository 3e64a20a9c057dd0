#pragma once
// A stereo mix bus. A looping bus is circular: whatever runs past its end (a note's release, an
// echo, a reverb tail) wraps around to its start, so the loop joins without a seam.
#include <cstddef>
#include <vector>

namespace sfxgen {

class StereoBuffer {
 public:
  StereoBuffer(std::size_t frames, bool looping);

  std::size_t Frames() const { return left_.size(); }
  bool Looping() const { return looping_; }
  // Adds a mono note starting at `start`, with a gain per side.
  void Add(const std::vector<float>& mono, std::size_t start, double gainLeft, double gainRight);
  void AddFrom(const StereoBuffer& other);

  // Runs a stateful stereo process over the bus into `out`. On a loop, the process first runs
  // over the last `ringFrames` of the bus (wrapping further back if the loop is shorter), so at
  // the start its state already holds the tail of the loop's end.
  template <class Step>
  void Feed(StereoBuffer& out, std::size_t ringFrames, Step&& step) const {
    const std::size_t frames = Frames();
    if (frames == 0) return;
    if (looping_) {
      std::size_t n = (frames - ringFrames % frames) % frames;
      for (std::size_t k = 0; k < ringFrames; ++k) {
        double l = left_[n], r = right_[n];
        step(l, r);
        if (++n == frames) n = 0;
      }
    }
    for (std::size_t n = 0; n < frames; ++n) {
      double l = left_[n], r = right_[n];
      step(l, r);
      out.left_[n] += static_cast<float>(l);
      out.right_[n] += static_cast<float>(r);
    }
  }

  std::vector<float>& Left() { return left_; }
  std::vector<float>& Right() { return right_; }
  const std::vector<float>& Left() const { return left_; }
  const std::vector<float>& Right() const { return right_; }

 private:
  std::vector<float> left_;
  std::vector<float> right_;
  bool looping_;
};

}  // namespace sfxgen
