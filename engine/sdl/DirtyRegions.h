#pragma once
// The rectangles of the output in which a recorded frame differs from the one before, for an
// output that keeps its pixels: what changed, grown so that no scaled or turned copy is cut,
// merged where close, and the whole output when most of it changed.
#include "engine/sdl/DrawCommand.h"

#include <vector>

namespace engine::sdl {

// Hidden commands of either frame count for nothing.
std::vector<IRect> DirtyRegions(const std::vector<DrawCommand>& commands, const std::vector<DrawCommand>& previous, int outW, int outH);

}  // namespace engine::sdl
