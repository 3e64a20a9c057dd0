// The generated art as the game will see it: rendered through SDL2_image's SVG loader.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/DrillArt.h"
#include "tools/artgen/FieldArt.h"
#include "tools/artgen/SvgRaster.h"

namespace artgen {
namespace {

// Generates the whole art catalogue once for the suite and checks it both as SVG text and as
// pixels rendered by SvgRaster. The tests share the list art_, which lives from SetUpTestSuite to
// TearDownTestSuite and which they only read, mostly by name through Get. Pixel and RowDifference
// work on the rendered surfaces, where the fourth byte of a pixel is taken as its alpha. The
// checks cover the set of names, drawable content, repeatable output, visible steps between drill
// levels, a clear badge corner and field layers that meet without a visible edge.
class ArtgenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { art_ = new std::vector<ArtFile>(ArtCatalog::All()); }
    static void TearDownTestSuite() {
        delete art_;
        art_ = nullptr;
    }
    static const ArtFile& Get(const std::string& name) {
        for (const auto& a : *art_)
            if (a.name == name) return a;
        // ADD_FAILURE marks the test as failed but does not leave the function, so some image must
        // still be returned; the first one serves, which needs a catalogue that is not empty.
        ADD_FAILURE() << "no " << name;
        return art_->front();
    }
    static std::vector<ArtFile>* art_;
};
std::vector<ArtFile>* ArtgenTest::art_ = nullptr;

// Rows are stepped by pitch, not by width × 4, because a surface may pad its rows. The surface
// must have 4 bytes a pixel, and x and y are not checked against its size.
const Uint8* Pixel(const SDL_Surface& s, int x, int y) { return static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4; }

// Mean absolute RGB difference between row ya of a and row yb of b.
double RowDifference(const SDL_Surface& a, int ya, const SDL_Surface& b, int yb) {
    // Walks the width of a, so b must be at least as wide. Alpha is left out: a transparent pixel
    // counts by its colour bytes, and callers that care about holes test alpha themselves.
    long sum = 0;
    for (int x = 0; x < a.w; ++x)
        for (int c = 0; c < 3; ++c) sum += std::abs(Pixel(a, x, ya)[c] - Pixel(b, x, yb)[c]);
    return double(sum) / (3.0 * a.w);
}

TEST_F(ArtgenTest, CatalogHasEveryImageTheGameLoads) {
    std::vector<std::string> expected = {
        "cell.svg", "cell_locked.svg", "cell_edge.svg", "box_white.svg", "box_gold.svg", "trash.svg", "sort.svg",
        "coin.svg", "gem.svg", "exp_orb.svg", "burst.svg", "work_mark.svg", "panel.svg", "button_green.svg",
        "button_blue.svg", "button_yellow.svg", "button_grey.svg", "close.svg", "gear.svg", "icon_shop.svg", "icon_upgrade.svg",
        "icon_achievement.svg", "icon_speed.svg", "icon_ad.svg", "icon_offline.svg", "icon_cell.svg", "icon_drillcount.svg", "icon_sale.svg",
        "icon_resttime.svg",
        "arrow_up.svg", "arrow_down.svg", "badge.svg", "finger_release.svg", "finger_click.svg",
        "circle_highlight.svg", "lock.svg", "star.svg", "ufo.svg", "topbar.svg", "bottombar.svg", "gauge_back.svg",
        "gauge_fill.svg", "level_badge.svg", "logo.svg", "sky.svg", "ground_top.svg", "earth_1.svg", "earth_2.svg",
        "earth_3.svg", "earth_4.svg", "drill_slot.svg", "ufo_trail.svg", "mark_x2.svg", "mark_x5.svg",
        "gold_rush_top.svg", "gold_rush_bottom.svg", "gold_rush_left.svg", "gold_rush_right.svg", "gold_pile.svg", "drill_slot_front.svg", "sky_tall.svg",
        "box_open.svg", "gem_glow.svg"};
    // The tutorial's tap frame and dimming; the finger turned over, to point down.
    expected.insert(expected.end(), {"finger_tap.svg", "tutorial_mask.svg", "finger_down_release.svg", "finger_down_click.svg", "finger_down_tap.svg"});
    for (int level = 1; level <= DrillArt::kLevels; ++level) expected.push_back("drill_" + std::to_string(level) + ".svg");
    for (int n = 1; n <= FieldArt::kStrata; ++n) expected.push_back("stratum_" + std::to_string(n) + ".svg");
    std::map<std::string, int> seen;
    for (const auto& a : *art_) ++seen[a.name];
    for (const auto& name : expected) EXPECT_EQ(seen[name], 1) << name;
    EXPECT_EQ(seen.size(), expected.size()) << "unexpected extra images";
}

TEST_F(ArtgenTest, EveryImageLoadsWithOpaquePixelsAndOnlySupportedElements) {
    // Elements nanosvg ignores without a word: the image would silently lose parts.
    const char* unsupported[] = {"<text", "<filter", "<clipPath", "<mask", "<use", "<pattern", "<image", "class=", "<style"};
    for (const auto& a : *art_) {
        SCOPED_TRACE(a.name);
        for (const char* tag : unsupported) EXPECT_EQ(a.svg.find(tag), std::string::npos) << tag;
        auto s = SvgRaster::Render(a.svg, a.width, a.height);
        ASSERT_TRUE(s) << SDL_GetError();
        EXPECT_EQ(s->w, a.width);
        EXPECT_EQ(s->h, a.height);
        long opaque = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) opaque += Pixel(*s, x, y)[3] == 255;
        // An SVG that draws nothing still gives a surface of the right size, so its pixels have to
        // be counted.
        EXPECT_GT(opaque, 0);
    }
}

TEST_F(ArtgenTest, GenerationIsRepeatable) {
    auto again = ArtCatalog::All();
    ASSERT_EQ(again.size(), art_->size());
    // Compared by position, so the catalogue's order has to repeat as well as its contents.
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].svg, (*art_)[i].svg) << again[i].name;
}

TEST_F(ArtgenTest, DrillsAreSquareAndConsecutiveLevelsDifferVisibly) {
    constexpr int kSize = 120;  // the size pieces are drawn on the board
    SvgRaster::Surface previous;
    double least = 1e9;
    int leastLevel = 0;
    for (int level = 1; level <= DrillArt::kLevels; ++level) {
        const ArtFile& a = Get(ArtCatalog::DrillName(level));
        EXPECT_EQ(a.width, a.height) << a.name;
        EXPECT_NE(a.svg.find("viewBox=\"0 0 256 256\""), std::string::npos) << a.name;
        auto s = SvgRaster::Render(a.svg, kSize, kSize);
        ASSERT_TRUE(s) << a.name;
        // Level 1 has nothing before it to compare with. From then on the smallest difference is
        // kept with the higher level of its pair, so that a failure names the two drills.
        if (previous) {
            double d = SvgRaster::Difference(*previous, *s);
            if (d < least) least = d, leastLevel = level;
        }
        previous = std::move(s);
    }
    // Neighbouring levels measure 7 and more; a level that ignored its number would measure 0.
    EXPECT_GT(least, 5.0) << "levels " << leastLevel - 1 << " and " << leastLevel << " look alike";
}

TEST_F(ArtgenTest, DrillsLeaveTheBadgeCornerClear) {
    // The game draws the level badge over the bottom-right fifth of the piece.
    constexpr int kSize = 120, kCorner = 24;
    for (int level = 1; level <= DrillArt::kLevels; ++level) {
        auto s = SvgRaster::Render(Get(ArtCatalog::DrillName(level)).svg, kSize, kSize);
        ASSERT_TRUE(s);
        long solid = 0;
        for (int y = kSize - kCorner; y < kSize; ++y)
            for (int x = kSize - kCorner; x < kSize; ++x) solid += Pixel(*s, x, y)[3] > 160;
        // The corner has 24 × 24 = 576 pixels, so 28 solid ones pass (0.049) and 29 do not
        // (0.0503). Pixels with an alpha of 160 or less are not counted, which leaves room for
        // soft edges.
        double share = double(solid) / (kCorner * kCorner);
        EXPECT_LT(share, 0.05) << "drill " << level;
    }
}

TEST_F(ArtgenTest, FieldLayersStackWithoutSeams) {
    // Column order as the game stacks it: ground, earth 1..4, then earth 1 again.
    const std::vector<std::string> column = {"ground_top.svg", "earth_1.svg", "earth_2.svg", "earth_3.svg", "earth_4.svg", "earth_1.svg"};
    // Six names give five seams; the last pair is earth 4 above earth 1, where the column starts
    // to repeat.
    for (size_t i = 0; i + 1 < column.size(); ++i) {
        const ArtFile& upper = Get(column[i]);
        const ArtFile& lower = Get(column[i + 1]);
        auto a = SvgRaster::Render(upper.svg, upper.width, upper.height);
        auto b = SvgRaster::Render(lower.svg, lower.width, lower.height);
        ASSERT_TRUE(a && b);
        // Must hold before the rows are compared, because RowDifference reads the lower image at
        // every x of the upper one.
        ASSERT_EQ(a->w, b->w);
        for (int x = 0; x < a->w; ++x) ASSERT_EQ(Pixel(*a, x, a->h - 1)[3], 255) << column[i] << " has a hole at the bottom";
        // The upper image's last row against the lower one's first. The limit is a mean, so a few
        // pixels may differ strongly: one channel off by 255 in 1% of the row's values adds 2.55.
        double d = RowDifference(*a, a->h - 1, *b, 0);
        EXPECT_LT(d, 4.0) << column[i] << " above " << column[i + 1];
    }
    // Below the surface the column is one stratum's layer stacked on itself.
    for (int n = 1; n <= FieldArt::kStrata; ++n) {
        const ArtFile& layer = Get("stratum_" + std::to_string(n) + ".svg");
        auto a = SvgRaster::Render(layer.svg, layer.width, layer.height);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->h, FieldArt::kLayerHeight);
        // The same surface is on both sides: its bottom row has to run on into its own top row.
        EXPECT_LT(RowDifference(*a, a->h - 1, *a, 0), 4.0) << "stratum " << n << " above itself";
    }
}

}  // namespace
}  // namespace artgen
