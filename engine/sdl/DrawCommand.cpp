/*
 * Compares two recorded draws field by field and condenses one into a hash, so that a quick lookup
 * can find candidates which the full comparison then confirms.
 */
#include "engine/sdl/DrawCommand.h"

#include <cstring>

namespace engine::sdl {
namespace {

uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

bool DrawCommand::SameAs(const DrawCommand& o) const {
  // The clip rectangle counts only when both are clipped; what an unused one holds does not
  // matter.
  return textureId == o.textureId && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && dst.x == o.dst.x &&
         dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h && mod.r == o.mod.r && mod.g == o.mod.g && mod.b == o.mod.b &&
         mod.a == o.mod.a && rotation == o.rotation && flip == o.flip && clipped == o.clipped &&
         (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h));
}

uint64_t DrawCommand::ContentHash() const {
  uint64_t h = textureId;
  for (int v : {src.x, src.y, src.w, src.h, flip, static_cast<int>(clipped), clip.x, clip.y, clip.w, clip.h}) h = Mix(h, static_cast<uint64_t>(v));
  for (float v : {dst.x, dst.y, dst.w, dst.h}) h = Mix(h, Bits(v));
  h = Mix(h, static_cast<uint64_t>(mod.r) | static_cast<uint64_t>(mod.g) << 8 | static_cast<uint64_t>(mod.b) << 16 | static_cast<uint64_t>(mod.a) << 24);
  // Narrowed to float, so rotations closer than float precision can share a hash; SameAs still
  // tells them apart.
  h = Mix(h, Bits(static_cast<float>(rotation)));
  return h;
}

}  // namespace engine::sdl
