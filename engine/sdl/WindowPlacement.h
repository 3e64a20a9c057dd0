#pragma once
// Where the game's window opens and how large: the largest window of the canvas's shape that
// fits the display's usable area (the screen less its task bars), room left for the window's
// own title bar and borders; or the place the player left it in, when that is still on a
// display. Pure arithmetic on rectangles, so that it can be tried on any display.
#include "engine/core/Math.h"

#include <optional>
#include <vector>

namespace engine {

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowRect&) const = default;
};

// What the window manager adds around the window's drawing area. The title bar is not known
// before the window is shown, so a typical one is allowed for.
struct WindowFrame {
  int top = 40, bottom = 8, left = 8, right = 8;
};

// Never smaller than this share of the canvas: the window stays usable even where it cannot fit.
inline constexpr float kSmallestWindowShare = 0.125f;

// The largest window of the canvas's shape inside `usable` with `frame` around it, centred. A
// canvas whose sides have a small common unit (720 × 1280 is 80 × (9 × 16)) gets whole units,
// so that no bar of a pixel or two is left beside the picture. An empty area gives half the canvas.
WindowRect FitWindow(const WindowRect& usable, Vec2 canvas, const WindowFrame& frame = {});

// The window to open: `remembered` when at least a quarter of it lies on one of `displays`
// (usable areas; the first is the primary display), shrunk and moved to fit that display;
// otherwise the fit on the primary display.
WindowRect PlaceWindow(const std::optional<WindowRect>& remembered, const std::vector<WindowRect>& displays, Vec2 canvas,
                       const WindowFrame& frame = {});

}  // namespace engine
