#pragma once
// Which of a frame's recorded draws a later opaque one covers entirely, so that they need not
// be drawn: a plain rectangle, a picture's solid core, or (for the same outline drawn over
// another, as a cell over the locked cell beneath it) a picture at least as opaque at every
// pixel. That last answer is kept per pair of pictures and offset.
#include "engine/sdl/DrawCommand.h"

#include <unordered_map>
#include <vector>

namespace engine::sdl {

class Occlusion {
 public:
  // Marks every command that a later one covers entirely as hidden; returns how many.
  int HideCovered(std::vector<DrawCommand>& commands);

 private:
  struct PairKey {
    uint64_t under, over;
    int dx, dy;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const;
  };

  bool Covers(const DrawCommand& over, const DrawCommand& under);

  std::unordered_map<PairKey, bool, PairHash> covers_;
};

}  // namespace engine::sdl
