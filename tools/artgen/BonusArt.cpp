#include "tools/artgen/BonusArt.h"

#include <cmath>
#include <cstdint>

#include "tools/artgen/Shapes.h"

namespace artgen {
namespace {

const Color kWhite(255, 255, 255);
const Color kInk = Color::Hex("#1e2236");
const Color kGold = Color::Hex("#f6c443");
const Color kGoldLine = Color::Hex("#7a4a0c");

// Glyphs as stroke paths in a 40 × 56 box with its top left corner at (x, y): the rasteriser
// draws no text, and chunky strokes read at badge size.
Path Times(double x, double y) { return Path().M(x + 4, y + 22).L(x + 26, y + 44).M(x + 26, y + 22).L(x + 4, y + 44); }
Path Digit(int d, double x, double y) {
    Path p;
    if (d == 2) {
        p.M(x + 4, y + 14).C(x + 6, y + 2, x + 34, y + 0, x + 34, y + 16).C(x + 34, y + 28, x + 14, y + 38, x + 4, y + 52).L(x + 36, y + 52);
    } else {  // 5
        p.M(x + 34, y + 4).L(x + 8, y + 4).L(x + 6, y + 26).C(x + 18, y + 18, x + 36, y + 22, x + 36, y + 36).C(x + 36, y + 54, x + 10, y + 56, x + 4, y + 46);
    }
    return p;
}

// Dark outline under a light stroke, like the cross of the close button.
void Glyph(Svg& svg, const Path& p, double width) {
    svg.Draw(p, Line(kInk, width + 7));
    svg.Draw(p, Line(kWhite, width));
}

// A small fixed generator so the scattered sparkles land in the same places on every machine.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double Range(double a, double b) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return a + (b - a) * ((state_ & 0xffffff) / double(0x1000000));
    }

private:
    uint32_t state_;
};

void Coin(Svg& svg, double cx, double cy, double rx, double ry) {
    svg.Ellipse(cx, cy + ry * 0.35, rx, ry, Fill(kGoldLine));
    svg.Ellipse(cx, cy, rx, ry, Outlined(svg.Radial({{0, kGold.Lighter(0.55)}, {0.7, kGold}, {1, kGold.Darker(0.25)}}, 0.38, 0.32, 0.75), kGoldLine, 2.5));
    svg.Ellipse(cx, cy, rx * 0.68, ry * 0.62, Line(kGold.Darker(0.3), 2));
}

}  // namespace

Svg BonusArt::Mark(int factor) {
    Svg svg(96, 96);
    bool speed = factor == 2;
    Color base = speed ? Color::Hex("#f08a24") : kGold;
    Color line = speed ? Color::Hex("#5a2608") : kGoldLine;
    // A starburst plate: the same chunky look as the icons, lit from the top.
    auto star = Shapes::Star(48, 50, 46, 38, speed ? 12 : 16);
    for (auto& p : star) p.y += 3;
    svg.Polygon(star, Fill(kInk, 0.55));
    for (auto& p : star) p.y -= 3;
    svg.Polygon(star, Outlined(svg.Vertical(base.Lighter(0.35), base.Darker(0.2)), line, 3.5));
    svg.Circle(48, 50, 31, Fill(svg.Radial({{0, base.Lighter(0.5)}, {1, base.Darker(0.1)}}, 0.45, 0.35, 0.7)));
    svg.Ellipse(48, 30, 24, 9, Fill(kWhite, 0.3));
    Glyph(svg, Times(14, 20), 7);
    Glyph(svg, Digit(factor, 46, 22), 8);
    if (!speed) {
        Shapes::Sparkle(svg, 80, 16, 8, kGold.Lighter(0.4));
        Shapes::Sparkle(svg, 14, 78, 6, kGold.Lighter(0.4));
    }
    return svg;
}

Svg BonusArt::UfoTrail() {
    Svg svg(160, 64);
    Color glow = Color::Hex("#7dffb0");
    // A stream that widens toward the saucer on the right and fades toward the left.
    svg.Draw(Path().M(4, 32).C(60, 22, 110, 12, 158, 14).L(158, 50).C(110, 52, 60, 42, 4, 32).Z(),
             Fill(svg.Horizontal({{0, glow, 0}, {0.6, glow, 0.35}, {1, glow, 0.7}})));
    svg.Draw(Path().M(30, 32).C(80, 28, 120, 24, 158, 26).L(158, 38).C(120, 40, 80, 36, 30, 32).Z(),
             Fill(svg.Horizontal({{0, kWhite, 0}, {1, kWhite, 0.8}})));
    Shapes::Sparkle(svg, 112, 18, 6, glow);
    Shapes::Sparkle(svg, 70, 44, 5, glow);
    Shapes::Sparkle(svg, 36, 26, 4, glow);
    return svg;
}

Svg BonusArt::GoldRushBand(bool top) {
    Svg svg(720, 90);
    Color glow = kGold.Lighter(0.25);
    // Light from the field's edge fading inward, coins tumbling along it and sparkles.
    auto y = [top](double v) { return top ? v : 90 - v; };
    svg.Rect(0, 0, 720, 90, 0, Fill(svg.Vertical({{0, glow, top ? 0.6 : 0}, {1, glow, top ? 0 : 0.6}})));
    Scatter rnd(top ? 5 : 6);
    for (int i = 0; i < 9; ++i) Coin(svg, 40 + i * 80 + rnd.Range(-10, 10), y(rnd.Range(14, 30)), 14, 9);
    for (int i = 0; i < 8; ++i) Shapes::Sparkle(svg, 80 + i * 80 + rnd.Range(-12, 12), y(rnd.Range(40, 70)), rnd.Range(5, 9), glow);
    return svg;
}

Svg BonusArt::GoldRushSide(bool left) {
    Svg svg(90, 320);
    Color glow = kGold.Lighter(0.25);
    auto x = [left](double v) { return left ? v : 90 - v; };
    svg.Rect(0, 0, 90, 320, 0, Fill(svg.Horizontal({{0, glow, left ? 0.55 : 0}, {1, glow, left ? 0 : 0.55}})));
    Scatter rnd(left ? 11 : 12);
    for (int i = 0; i < 5; ++i) Coin(svg, x(26 + rnd.Range(-6, 6)), 30 + i * 64, 14, 9);
    for (int i = 0; i < 4; ++i) Shapes::Sparkle(svg, x(rnd.Range(44, 70)), 60 + i * 64, rnd.Range(5, 8), glow);
    return svg;
}

Svg BonusArt::GoldPile() {
    Svg svg(256, 192);
    Shapes::Halo(svg, 128, 110, 110, kGold.Lighter(0.3), 0.5);
    svg.Ellipse(128, 176, 104, 12, Fill(kInk, 0.35));
    // The heap: rows of coins lying flat, each row narrower and higher than the last.
    const double rows[][3] = {{160, 5, 96}, {138, 4, 74}, {116, 3, 52}, {94, 2, 30}};
    for (const auto& r : rows) {
        int n = int(r[1]);
        for (int i = 0; i < n; ++i) {
            double x = 128 - r[2] + (n == 1 ? r[2] : 2 * r[2] * i / (n - 1));
            Coin(svg, x, r[0], 30, 14);
        }
    }
    // Two coins standing on edge, and gems in the heap.
    svg.Ellipse(84, 108, 16, 28, Outlined(svg.Horizontal({{0, kGold.Darker(0.2)}, {0.4, kGold.Lighter(0.5)}, {1, kGold.Darker(0.3)}}), kGoldLine, 3));
    svg.Ellipse(176, 116, 14, 26, Outlined(svg.Horizontal({{0, kGold.Darker(0.2)}, {0.4, kGold.Lighter(0.5)}, {1, kGold.Darker(0.3)}}), kGoldLine, 3));
    Shapes::Gem(svg, 112, 132, 12, Color::Hex("#ff5a7a"), Color::Hex("#5a1020"));
    Shapes::Gem(svg, 150, 148, 10, Color::Hex("#5ad0ff"), Color::Hex("#10385a"));
    Shapes::Sparkle(svg, 60, 70, 10, kGold.Lighter(0.4));
    Shapes::Sparkle(svg, 200, 80, 8, kGold.Lighter(0.4));
    Shapes::Sparkle(svg, 130, 58, 7, kGold.Lighter(0.4));
    return svg;
}

}  // namespace artgen
