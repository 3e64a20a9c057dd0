// The digging field as it is drawn: every drill, of every level, sits in its hole — its bit goes
// in behind the front of the rim, which is drawn over it, and nothing of it shows below the rim.
// Measured on the art as the renderer rasterises it, at the sizes and places the scene gives.
#include "support/GameSteps.h"

#include "drills/DrillImageContainer.h"
#include "engine/core/Assets.h"
#include "engine/platform/AtomicFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::GameSteps;

// Which pixels of a picture are solid (alpha above a half), rasterised at w × h.
struct Coverage {
  int w = 0, h = 0;
  std::vector<bool> solid;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && solid[static_cast<size_t>(y) * w + x]; }
  // The first and last solid rows of a column.
  std::optional<std::pair<int, int>> Column(int x) const {
    std::optional<std::pair<int, int>> out;
    for (int y = 0; y < h; ++y) {
      if (!At(x, y)) continue;
      if (!out) out = std::pair{y, y};
      out->second = y;
    }
    return out;
  }
};

Coverage Rasterise(const std::string& asset, int w, int h) {
  Coverage c;
  auto bytes = engine::ReadFile(engine::assets::Path(asset));
  if (!bytes) {
    ADD_FAILURE() << "cannot read " << asset;
    return c;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!raw) {
    ADD_FAILURE() << "cannot rasterise " << asset;
    return c;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  c.w = s->w;
  c.h = s->h;
  c.solid.resize(static_cast<size_t>(c.w) * c.h);
  for (int y = 0; y < c.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < c.w; ++x) c.solid[static_cast<size_t>(y) * c.w + x] = (row[x] >> 24) > 128;
  }
  SDL_FreeSurface(s);
  return c;
}

TEST(FieldLayout, EveryDrillSitsInItsHole) {
  GameSteps g("field-holes");
  engine::Node* field = g.app().scene()->Find("field");
  ASSERT_NE(field, nullptr);
  // A drill's art is square and drawn stretched to its slot: its rows are those of a square
  // raster as tall as the slot, its columns squeezed to the slot's width.
  engine::Node* slot0 = field->Find("slot0");
  const int side = static_cast<int>(slot0->size.y);
  std::map<int, Coverage> drills;
  for (int lv = 1; lv <= 60; ++lv) drills[lv] = Rasterise(DrillImageContainer::Image(lv), side, side);
  engine::Node* rim0 = field->Find("rim0");
  ASSERT_NE(rim0, nullptr) << "the rim's front, drawn over the drill";
  const Coverage rim = Rasterise("art/drill_slot_front.svg", static_cast<int>(rim0->size.x), static_cast<int>(rim0->size.y));

  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    engine::Node* slot = field->Find("slot" + std::to_string(i));
    engine::Node* front = field->Find("rim" + std::to_string(i));
    ASSERT_TRUE(slot && front);
    EXPECT_GT(front->SiblingIndex(), slot->SiblingIndex()) << "the rim's front is drawn over the drill";
    const engine::Rect d = slot->WorldRect(), r = front->WorldRect();
    for (const auto& [lv, art] : drills) {
      SCOPED_TRACE("level " + std::to_string(lv));
      float tipY = -1, tipX = 0;
      for (int c = 0; c < art.w; ++c) {
        auto column = art.Column(c);
        if (!column) continue;
        // The canvas point of the column's lowest solid pixel, and the rim's column under it.
        float x = d.x + (static_cast<float>(c) + 0.5f) * d.w / static_cast<float>(art.w);
        float y = d.y + static_cast<float>(column->second + 1) * d.h / static_cast<float>(art.h);
        if (y > tipY) tipY = y, tipX = x;
        auto under = rim.Column(static_cast<int>((x - r.x) * static_cast<float>(rim.w) / r.w));
        float rimBottom = under ? r.y + static_cast<float>(under->second + 1) * r.h / static_cast<float>(rim.h) : r.y;
        ASSERT_LE(y, rimBottom + 0.5f) << "the drill shows below the rim at x " << x;
      }
      auto under = rim.Column(static_cast<int>((tipX - r.x) * static_cast<float>(rim.w) / r.w));
      ASSERT_TRUE(under) << "no rim in front of the tip";
      float rimTop = r.y + static_cast<float>(under->first) * r.h / static_cast<float>(rim.h);
      EXPECT_GE(tipY, rimTop) << "the tip stands above the hole instead of in it";
    }
  }
}

}  // namespace
