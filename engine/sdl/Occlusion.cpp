#include "engine/sdl/Occlusion.h"

#include <algorithm>

namespace engine::sdl {

size_t Occlusion::PairHash::operator()(const PairKey& k) const {
  return static_cast<size_t>(Mix(Mix(Mix(k.under, k.over), static_cast<uint64_t>(k.dx)), static_cast<uint64_t>(k.dy)));
}

bool Occlusion::Covers(const DrawCommand& over, const DrawCommand& under) {
  const IRect& u = under.bounds;
  IRect o{static_cast<int>(over.dst.x), static_cast<int>(over.dst.y), static_cast<int>(over.dst.w), static_cast<int>(over.dst.h)};
  auto inside = [](const IRect& a, const IRect& b) { return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h; };
  if (!inside(u, o)) return false;
  if (over.clipped && !inside(u, {over.clip.x, over.clip.y, over.clip.w, over.clip.h})) return false;
  if (!over.texture) return true;  // an opaque plain rectangle
  const Texture& t = *over.texture;
  // Only the drawn part of `over` counts (a gauge's fill shows part of its picture).
  IRect drawn{o.x - over.src.x, o.y - over.src.y, 0, 0};
  IRect core{drawn.x + t.core.x, drawn.y + t.core.y, t.core.w, t.core.h};
  IRect shown = o;
  auto clipTo = [](IRect a, const IRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    return IRect{x0, y0, std::max(0, std::min(a.x + a.w, b.x + b.w) - x0), std::max(0, std::min(a.y + a.h, b.y + b.h) - y0)};
  };
  core = clipTo(core, shown);
  if (!core.Empty() && inside(u, core)) return true;
  // The same outline drawn over another (a cell over the locked cell beneath it): hidden when
  // the upper picture is at least as opaque at every pixel.
  if (!under.texture || !under.exact || t.alpha.empty() || under.texture->alpha.empty()) return false;
  const Texture& b = *under.texture;
  // Whole pictures only, both of them, so that the answer can be kept for the pair and offset.
  if (under.src.x != 0 || under.src.y != 0 || under.src.w != b.w || under.src.h != b.h) return false;
  if (over.src.x != 0 || over.src.y != 0 || over.src.w != t.w || over.src.h != t.h) return false;
  if (u.w != b.w || u.h != b.h) return false;
  PairKey key{b.id, t.id, static_cast<int>(under.dst.x) - drawn.x, static_cast<int>(under.dst.y) - drawn.y};
  if (auto it = covers_.find(key); it != covers_.end()) return it->second;
  bool all = true;
  for (int y = 0; y < b.h && all; ++y) {
    for (int x = 0; x < b.w; ++x) {
      uint8_t a = b.alpha[static_cast<size_t>(y) * b.w + x];
      if (a == 0) continue;
      int ox = x + key.dx, oy = y + key.dy;
      if (ox < 0 || oy < 0 || ox >= t.w || oy >= t.h || t.alpha[static_cast<size_t>(oy) * t.w + ox] < a) {
        all = false;
        break;
      }
    }
  }
  if (covers_.size() > 8192) covers_.clear();
  covers_[key] = all;
  return all;
}

int Occlusion::HideCovered(std::vector<DrawCommand>& commands) {
  // Opaque covers: whole-pixel copies drawn fully opaque that have something solid to hide with.
  std::vector<size_t> covers;
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    if (!c.exact || c.mod.a != 255) continue;
    if (!c.texture || c.texture->core.w * c.texture->core.h >= 256 || !c.texture->alpha.empty()) covers.push_back(i);
  }
  int hidden = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    DrawCommand& under = commands[i];
    for (auto j = std::upper_bound(covers.begin(), covers.end(), i); j != covers.end(); ++j) {
      if (Covers(commands[*j], under)) {
        under.hidden = true;
        ++hidden;
        break;
      }
    }
  }
  return hidden;
}

}  // namespace engine::sdl
