/*
 * Mixes mono notes and other buses into a left and a right channel by summing, so the order of
 * calls matters only to float rounding.
 */
#include "StereoBuffer.h"

namespace sfxgen {

StereoBuffer::StereoBuffer(std::size_t frames, bool looping)
    : left_(frames, 0.0f), right_(frames, 0.0f), looping_(looping) {}

void StereoBuffer::Add(const std::vector<float>& mono, std::size_t start, double gainLeft,
                       double gainRight) {
  const std::size_t frames = Frames();
  if (frames == 0 || (!looping_ && start >= frames)) return;
  const auto gl = static_cast<float>(gainLeft);
  const auto gr = static_cast<float>(gainRight);
  // On a loop a late start wraps: with 100 frames, 250 lands on frame 50.
  std::size_t at = start % frames;
  for (std::size_t i = 0; i < mono.size(); ++i, ++at) {
    if (at == frames) {
      if (!looping_) return;
      at = 0;
    }
    left_[at] += gl * mono[i];
    right_[at] += gr * mono[i];
  }
}

void StereoBuffer::AddFrom(const StereoBuffer& other) {
  // The shorter bus sets the length; nothing wraps here.
  for (std::size_t n = 0; n < Frames() && n < other.Frames(); ++n) {
    left_[n] += other.left_[n];
    right_[n] += other.right_[n];
  }
}

}  // namespace sfxgen
