#pragma once
// The main screen's layout on the 720×1280 portrait canvas, and the sorting layers.
#include "engine/core/Math.h"

namespace layout {

inline constexpr engine::Vec2 kCanvas{720, 1280};

// Regions from top to bottom: top bar, digging field, merge board, bottom bar.
inline constexpr engine::Rect kTopBar{0, 0, 720, 110};
inline constexpr engine::Rect kField{0, 110, 720, 500};
inline constexpr engine::Rect kBoard{0, 610, 720, 480};
inline constexpr engine::Rect kBottomBar{0, 1090, 720, 190};

// Sorting layers, bottom to top.
inline constexpr int kLayerBackground = 0;
inline constexpr int kLayerUI = 10;
inline constexpr int kLayerUIEffect = 20;  // a piece being dragged, flying coins
inline constexpr int kLayerPanel = 30;
inline constexpr int kLayerPopup = 40;
inline constexpr int kLayerTop = 50;       // busy indicator, touch blockers

}  // namespace layout
