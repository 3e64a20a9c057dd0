/*
 * Turns display areas, a canvas size and frame allowances into the rectangle a window opens with.
 * PlaceWindow first tries the remembered rectangle against the displays and otherwise falls back
 * to FitWindow on the first one. Both return the drawing area without its frame, so the borders
 * come off the space before sizing and shift the start position.
 */
#include "engine/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace engine {
namespace {

// The edges are summed in 64 bits because a large position plus a size can exceed int. Both sides
// must be positive, or two negative gaps would multiply into a false overlap.
int64_t Overlap(const WindowRect& a, const WindowRect& b) {
  int64_t w = std::min<int64_t>(int64_t{a.x} + a.w, int64_t{b.x} + b.w) - std::max(a.x, b.x);
  int64_t h = std::min<int64_t>(int64_t{a.y} + a.h, int64_t{b.y} + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// A start between lo and hi (the last start that keeps the far edge inside); lo when none does.
int Within(int v, int lo, int hi) { return hi < lo ? lo : std::clamp(v, lo, hi); }

}  // namespace

WindowRect FitWindow(const WindowRect& usable, Vec2 canvas, const WindowFrame& frame) {
  const int cw = static_cast<int>(std::lround(canvas.x)), ch = static_cast<int>(std::lround(canvas.y));
  if (cw <= 0 || ch <= 0) return {usable.x, usable.y, 0, 0};
  const int left = usable.x + frame.left, top = usable.y + frame.top;
  if (usable.w <= 0 || usable.h <= 0) return {left, top, cw / 2, ch / 2};
  const int availW = usable.w - frame.left - frame.right, availH = usable.h - frame.top - frame.bottom;
  const int unit = std::gcd(cw, ch), uw = cw / unit, uh = ch / unit;
  int w = 0, h = 0;
  // Whole units are used only when the common unit is at least 8. With 1904 x 992 available, 720 x
  // 1280 gives k = min(211, 62) = 62, so 558 x 992.
  if (uw <= cw / 8 && uh <= ch / 8) {
    const int k = std::max(0, std::min(availW / uw, availH / uh));
    w = k * uw;
    h = k * uh;
  } else if (int64_t{availH} * cw <= int64_t{availW} * ch) {  // the height decides
    h = std::max(0, availH);
    w = static_cast<int>(int64_t{cw} * h / ch);
  } else {
    w = std::max(0, availW);
    h = static_cast<int>(int64_t{ch} * w / cw);
  }
  const int minW = static_cast<int>(std::ceil(static_cast<float>(cw) * kSmallestWindowShare));
  const int minH = static_cast<int>(std::ceil(static_cast<float>(ch) * kSmallestWindowShare));
  // Also catches a frame larger than the area, where the size came out 0. Both sides change
  // together to keep the shape.
  if (w < minW || h < minH) {
    w = minW;
    h = minH;
  }
  // Centred; a window larger than the area keeps its title bar on the screen.
  return {std::max(left, left + (availW - w) / 2), std::max(top, top + (availH - h) / 2), w, h};
}

WindowRect PlaceWindow(const std::optional<WindowRect>& remembered, const std::vector<WindowRect>& displays, Vec2 canvas,
                       const WindowFrame& frame) {
  if (displays.empty()) return FitWindow({}, canvas, frame);
  if (remembered && remembered->w > 0 && remembered->h > 0) {
    const WindowRect& r = *remembered;
    const WindowRect* on = nullptr;
    int64_t most = 0;
    for (const WindowRect& d : displays) {
      int64_t o = Overlap(r, d);
      if (o > most) {
        most = o;
        on = &d;
      }
    }
    if (on && most * 4 >= int64_t{r.w} * r.h) {
      const WindowRect& d = *on;
      const int minW = static_cast<int>(std::ceil(canvas.x * kSmallestWindowShare));
      const int minH = static_cast<int>(std::ceil(canvas.y * kSmallestWindowShare));
      // The minimum is applied last, so it wins over a display that is too small. Each side
      // shrinks separately, so the shape may change.
      const int w = std::max(minW, std::min(r.w, d.w - frame.left - frame.right));
      const int h = std::max(minH, std::min(r.h, d.h - frame.top - frame.bottom));
      return {Within(r.x, d.x + frame.left, d.x + d.w - frame.right - w), Within(r.y, d.y + frame.top, d.y + d.h - frame.bottom - h), w, h};
    }
  }
  return FitWindow(displays.front(), canvas, frame);
}

}  // namespace engine
