/*
 * Composes PNG sheets on one SDL surface from SVG texts held in memory. Render first computes
 * where the art outside the drill grid and field column goes, because the surface needs its final
 * height before anything can be drawn, then paints the drill grid, the other art and the field
 * column. RenderStrip paints a plain grid of chosen images. Both go through Sheet, which owns the
 * surface and the fonts. An image that fails to draw is reported and painting goes on, so the PNG
 * is still attempted, but the result is false.
 */
#include "tools/artgen/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/artgen/DrillArt.h"
#include "tools/artgen/SvgRaster.h"

namespace artgen {
namespace {

constexpr int kMargin = 24;
constexpr int kTile = 132;        // one board cell with its drill
constexpr int kFieldScale2 = 2;   // field layers are shown at half size
constexpr int kItemBox = 168;     // other art is fitted into this square

class Sheet {
public:
    // Check Ok() before drawing, since Image and Box use the surface without a test. Fonts are
    // optional: if SDL_ttf or the font cannot be loaded, Label draws nothing and the sheet is
    // still made.
    Sheet(int w, int h) : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        if (surface_) SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0x2a, 0x30, 0x3e, 0xff));
        if (TTF_Init() == 0) {
            font_ = TTF_OpenFont(ARTGEN_FONT, 13);
            big_ = TTF_OpenFont(ARTGEN_FONT, 22);
        }
    }
    ~Sheet() {
        if (font_) TTF_CloseFont(font_);
        if (big_) TTF_CloseFont(big_);
        TTF_Quit();
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Ok() const { return surface_ != nullptr; }

    // Draws the SVG fitted into w × h at (x, y); returns false when it does not load.
    bool Image(const std::string& svg, int x, int y, int w, int h) {
        auto s = SvgRaster::Render(svg, w, h);
        if (!s) return false;
        SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
        // The target takes the raster's own size, so a result smaller than the box sits in its top
        // left corner.
        SDL_Rect to{x, y, s->w, s->h};
        SDL_BlitSurface(s.get(), nullptr, surface_, &to);
        return true;
    }
    void Box(int x, int y, int w, int h, Uint32 rgb) {
        SDL_Rect r{x, y, w, h};
        // rgb is packed as 0xRRGGBB and the box is opaque.
        SDL_FillRect(surface_, &r, SDL_MapRGBA(surface_->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 0xff));
    }
    // Text centred on cx when centred, else starting at x.
    void Label(const std::string& text, int x, int y, bool centred, bool large = false, SDL_Color c = {230, 234, 242, 255}) {
        TTF_Font* f = large ? big_ : font_;
        if (!f) return;
        SDL_Surface* t = TTF_RenderUTF8_Blended(f, text.c_str(), c);
        if (!t) return;
        SDL_Rect to{centred ? x - t->w / 2 : x, y, t->w, t->h};
        SDL_BlitSurface(t, nullptr, surface_, &to);
        SDL_FreeSurface(t);
    }
    bool Save(const std::string& path) { return IMG_SavePNG(surface_, path.c_str()) == 0; }

private:
    SDL_Surface* surface_;
    TTF_Font* font_ = nullptr;
    TTF_Font* big_ = nullptr;
};

bool IsFieldLayer(const std::string& name) {
    // rfind with position 0 can only match at the start, which makes it a prefix test.
    return name == "sky.svg" || name == "ground_top.svg" || name.rfind("earth_", 0) == 0;
}

}  // namespace

bool ContactSheet::Render(const std::vector<ArtFile>& art, const std::string& path) {
    // The pointers refer into art, which must stay unchanged while they are used. If a name occurs
    // twice, the later entry wins.
    std::map<std::string, const ArtFile*> byName;
    for (const auto& a : art) byName[a.name] = &a;
    auto find = [&](const std::string& n) -> const ArtFile* {
        auto it = byName.find(n);
        return it == byName.end() ? nullptr : it->second;
    };

    const int drillsWidth = DrillArt::kFamilySize * kTile;
    const int fieldWidth = 720 / kFieldScale2;
    const int width = kMargin * 3 + drillsWidth + fieldWidth;

    // Lay out the other art first to know the height.
    struct Placed {
        const ArtFile* art;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    // The first row starts below the drill grid: 24 + 40 + 6 * 132 + 40 = 896.
    int x = kMargin, y = kMargin + 40 + DrillArt::kLevels / DrillArt::kFamilySize * kTile + 40, rowHeight = 0;
    for (const auto& a : art) {
        // Numbered drills already appear in the grid, but the drill_slot pictures share their
        // prefix and must stay in this list.
        if (a.name.rfind("drill_", 0) == 0 && a.name.rfind("drill_slot", 0) != 0) continue;
        if (IsFieldLayer(a.name)) continue;
        // The cap of 1.0 means small art is never enlarged. A 720 × 90 picture gets f = 168 / 720
        // and becomes 168 × 21; the max below keeps very thin art at least one pixel wide and
        // high.
        double f = std::min({1.0, double(kItemBox) / a.width, double(kItemBox) / a.height});
        int w = std::max(1, int(std::lround(a.width * f))), h = std::max(1, int(std::lround(a.height * f)));
        // A cell is at least 132 wide to leave room for the file name under narrow art, plus a gap
        // of 16.
        int cellW = std::max(w, 132) + 16;
        if (x + cellW > kMargin + drillsWidth) {
            x = kMargin;
            y += rowHeight;
            rowHeight = 0;
        }
        placed.push_back({&a, x + (cellW - 16 - w) / 2, y, w, h});
        x += cellW;
        // The extra 30 holds the label, which is drawn 4 below the picture.
        rowHeight = std::max(rowHeight, h + 30);
    }
    // These are indices into the names array further down, so the two lists must change together.
    const int fieldLayers[] = {0, 1, 2, 3, 4, 5, 2};  // sky, ground, earth 1..4, earth 1 again
    const int fieldHeight = 40 + 7 * 400 / kFieldScale2;
    // The taller of the two columns decides: the rows of art on the left, or the field column,
    // which needs 40 + 1400.
    const int height = std::max(y + rowHeight, kMargin + fieldHeight) + kMargin;

    Sheet sheet(width, height);
    if (!sheet.Ok()) {
        std::fprintf(stderr, "artgen: cannot make the sheet surface: %s\n", SDL_GetError());
        return false;
    }
    bool ok = true;
    auto draw = [&](const ArtFile* a, int px, int py, int w, int h) {
        // Art absent from the catalogue is skipped without failing the sheet; only a picture that
        // does not load clears ok.
        if (!a) return;
        if (!sheet.Image(a->svg, px, py, w, h)) {
            std::fprintf(stderr, "artgen: %s does not load: %s\n", a->name.c_str(), SDL_GetError());
            ok = false;
        }
    };

    sheet.Label("Drills 1-60 on board cells (120 px, badge as in game)", kMargin, kMargin, false, true);
    const ArtFile* cell = find("cell.svg");
    const ArtFile* badge = find("level_badge.svg");
    for (int level = 1; level <= DrillArt::kLevels; ++level) {
        // Level 23 gives column 2 and row 2, so its tile starts at (288, 328). The badge covers
        // 92..128 within the tile, which puts the number's centre at 110.
        int col = (level - 1) % DrillArt::kFamilySize, row = (level - 1) / DrillArt::kFamilySize;
        int tx = kMargin + col * kTile, ty = kMargin + 40 + row * kTile;
        draw(cell, tx + 2, ty + 2, 128, 128);
        draw(find(ArtCatalog::DrillName(level)), tx + 6, ty + 6, 120, 120);
        draw(badge, tx + 92, ty + 92, 36, 36);
        sheet.Label(std::to_string(level), tx + 110, ty + 101, true, false, {255, 255, 255, 255});
    }

    // y cancels out here, so the heading stays at 860, 36 above the first row, however far the
    // layout has moved y down.
    sheet.Label("Board, interface and effects", kMargin, y - (y - (kMargin + 40 + 6 * kTile)) + 4, false, true);
    for (const auto& p : placed) {
        // A checkerboard behind each item shows its transparency.
        for (int cy = 0; cy < p.h; cy += 12)
            for (int cx = 0; cx < p.w; cx += 12)
                sheet.Box(p.x + cx, p.y + cy, std::min(12, p.w - cx), std::min(12, p.h - cy),
                          ((cx + cy) / 12) % 2 ? 0x3a4152 : 0x333a4a);
        draw(p.art, p.x, p.y, p.w, p.h);
        sheet.Label(p.art->name, p.x + p.w / 2, p.y + p.h + 4, true);
    }

    const int fx = kMargin * 2 + drillsWidth;
    sheet.Label("Field column (half size)", fx, kMargin, false, true);
    const char* names[] = {"sky.svg", "ground_top.svg", "earth_1.svg", "earth_2.svg", "earth_3.svg", "earth_4.svg"};
    for (int i = 0; i < 7; ++i) {
        // Layers are 200 apart and 200 high, so they join without a gap.
        int ly = kMargin + 40 + i * 400 / kFieldScale2;
        draw(find(names[fieldLayers[i]]), fx, ly, fieldWidth, 400 / kFieldScale2);
        sheet.Label(names[fieldLayers[i]], fx + 6, ly + 4, false);
    }
    // A working drill in its slot on the surface, as a scale check: its bit ends behind the
    // rim's front, drawn over it as the game draws it.
    draw(find("drill_slot.svg"), fx + 130, kMargin + 40 + 200 + 66, 100, 40);
    draw(find(ArtCatalog::DrillName(23)), fx + 140, kMargin + 40 + 200 + 16, 80, 80);
    draw(find("drill_slot_front.svg"), fx + 130, kMargin + 40 + 200 + 66, 100, 40);

    if (!sheet.Save(path)) {
        std::fprintf(stderr, "artgen: cannot save %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return ok;
}

bool ContactSheet::RenderStrip(const std::vector<ArtFile>& art, const std::vector<std::string>& names, int size,
                               const std::string& path) {
    // As many columns as fit into about 1800 pixels, but no more than there are names and at least
    // one. With size 256 and 20 names that is 1800 / 264 = 6 columns and 4 rows. size must be
    // positive. An empty list still gives a sheet one row high.
    const int columns = std::min<int>(std::max<size_t>(names.size(), 1), std::max(1, 1800 / (size + 8)));
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    Sheet sheet(8 + columns * (size + 8), 8 + std::max(rows, 1) * (size + 24));
    if (!sheet.Ok()) return false;
    bool ok = true;
    for (size_t i = 0; i < names.size(); ++i) {
        int x = 8 + static_cast<int>(i % columns) * (size + 8), y = 8 + static_cast<int>(i / columns) * (size + 24);
        sheet.Box(x, y, size, size, 0x3a4152);
        // The search does not stop at the first hit, so the last duplicate wins, as in Render.
        // Unlike there, an unknown name counts as a failure here.
        const ArtFile* found = nullptr;
        for (const auto& a : art)
            if (a.name == names[i]) found = &a;
        if (!found || !sheet.Image(found->svg, x, y, size, size)) {
            std::fprintf(stderr, "artgen: cannot draw %s\n", names[i].c_str());
            ok = false;
        }
        sheet.Label(names[i], x + size / 2, y + size + 4, true);
    }
    // Save comes first so that the PNG is written even when an image failed.
    return sheet.Save(path) && ok;
}

}  // namespace artgen
