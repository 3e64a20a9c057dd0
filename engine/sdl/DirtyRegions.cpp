/*
 * Compares two frames' draw commands and returns the output rectangles to repaint, an empty list
 * when nothing changed. Commands are paired through a table sorted by hash, and the bounds of
 * those left unpaired in either frame become areas. These are united where close, grown around
 * copies that are not exact, united again, then clipped to the output and added up.
 */
#include "engine/sdl/DirtyRegions.h"

#include <algorithm>
#include <utility>

namespace engine::sdl {
namespace {

// Dirty rectangles closer than this are drawn as one.
constexpr int kMergeGap = 8;
constexpr size_t kMaxAreas = 16;

}  // namespace

std::vector<IRect> DirtyRegions(const std::vector<DrawCommand>& commands, const std::vector<DrawCommand>& previous, int outW, int outH) {
  std::vector<IRect> areas;
  IRect whole{0, 0, outW, outH};
  // Match this frame's commands to the last frame's in order; what has no partner changed.
  std::vector<std::pair<uint64_t, size_t>> before;
  before.reserve(previous.size());
  for (size_t i = 0; i < previous.size(); ++i) {
    if (!previous[i].hidden) before.push_back({previous[i].hash, i});
  }
  // Sorted by hash for the binary search, and by index within a hash, so that identical draws are
  // paired in drawing order.
  std::sort(before.begin(), before.end());
  std::vector<bool> matched(previous.size(), false);
  auto add = [&areas](const IRect& r) {
    if (!r.Empty()) areas.push_back(r);
  };
  size_t last = 0;
  bool any = false;
  for (const DrawCommand& c : commands) {
    if (c.hidden) continue;
    auto range = std::equal_range(before.begin(), before.end(), std::pair<uint64_t, size_t>{c.hash, 0},
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    bool found = false;
    for (auto it = range.first; it != range.second; ++it) {
      size_t i = it->second;
      // Partners must keep their order, since swapping overlapping draws changes the pixels. With
      // A, B before and B, A now, B pairs with index 1, then A at index 0 is refused and counts as
      // changed.
      if (matched[i] || (any && i <= last) || !previous[i].SameAs(c)) continue;
      matched[i] = true;
      last = i;
      any = true;
      found = true;
      break;
    }
    // A moved picture adds its new place here and its old place in the loop below, so that what it
    // uncovered is repainted.
    if (!found) add(c.bounds);
  }
  for (size_t i = 0; i < previous.size(); ++i) {
    if (!previous[i].hidden && !matched[i]) add(previous[i].bounds);
  }
  auto unite = [](const IRect& a, const IRect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return IRect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
  };
  auto near = [](const IRect& a, const IRect& b) {
    // Only gaps under kMergeGap count as near: 7 pixels apart merges, 8 does not.
    return a.x - kMergeGap < b.x + b.w && b.x - kMergeGap < a.x + a.w && a.y - kMergeGap < b.y + b.h && b.y - kMergeGap < a.y + a.h;
  };
  auto intersects = [](const IRect& a, const IRect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; };
  auto inside = [](const IRect& a, const IRect& b) { return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h; };
  auto merge = [&] {
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < areas.size() && !again; ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
          if (near(areas[i], areas[j])) {
            areas[i] = unite(areas[i], areas[j]);
            areas.erase(areas.begin() + static_cast<long>(j));
            again = true;
            break;
          }
        }
      }
    }
    // More than sixteen pieces collapse into their common bounding box, which limits the work of
    // the passes below.
    if (areas.size() > kMaxAreas) {
      IRect all = areas[0];
      for (const auto& r : areas) all = unite(all, r);
      areas = {all};
    }
  };
  merge();
  // A scaled or turned copy is drawn whole or not at all: clipping it to part of itself could
  // sample its picture a little differently from the frame before.
  for (int pass = 0; pass < 3; ++pass) {
    bool grew = false;
    for (const DrawCommand& c : commands) {
      if (c.hidden || c.exact) continue;
      for (auto& r : areas) {
        if (intersects(c.bounds, r) && !inside(c.bounds, r)) {
          r = unite(r, c.bounds);
          grew = true;
        }
      }
    }
    if (!grew) break;
    merge();
  }
  long long area = 0;
  for (auto& r : areas) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    r = {x0, y0, std::min(r.x + r.w, outW) - x0, std::min(r.y + r.h, outH) - y0};
    // A rectangle outside the output can have two negative sides here, whose product would count
    // as a positive area.
    area += static_cast<long long>(std::max(r.w, 0)) * std::max(r.h, 0);
  }
  std::erase_if(areas, [](const IRect& r) { return r.Empty(); });
  // Most of the screen changed: one full redraw is cheaper than many pieces.
  if (area * 10 > static_cast<long long>(outW) * outH * 6) return {whole};
  return areas;
}

}  // namespace engine::sdl
