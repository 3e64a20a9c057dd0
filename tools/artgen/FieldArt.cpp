/*
 * Builds the background pictures of the digging field as SVG drawings, each returned as a finished
 * value that shares no changing state with the others. Helpers take the target Svg by reference
 * and append shapes to it; later shapes cover earlier ones, so the order of calls in a method is
 * the layering from back to front. Scattered details take their numbers from a Scatter seeded
 * inside the method, so one extra draw moves the scattered details after it in that picture and
 * leaves other pictures alone. SeamColor and StratumColor supply the edge colours that let layers
 * join.
 */
#include "tools/artgen/FieldArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "tools/artgen/Shapes.h"

namespace artgen {
namespace {

const Color kWhite(255, 255, 255);
const Color kInk = Color::Hex("#1e2236");

// A small fixed generator so the scattered rocks land in the same places on every machine.
class Scatter {
public:
    // Xorshift never leaves a state of zero, and the + 1 keeps seed 0 away from it by starting at
    // 1. The product wraps at 32 bits, which is defined for unsigned integers, and throws close
    // seeds such as 301 and 302 far apart.
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // The three shifts must stay in this order and on an unsigned 32-bit value; another order or
    // width gives a different sequence and moves the scattered details. The low 24 bits divided by
    // 2^24 give a result from 0 up to, but not including, 1.
    double Next() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / double(0x1000000);
    }
    // Each call uses up one number of the sequence. With a < b the result can be a but stays below
    // b: Range(-18, 18) may return -18, not 18.
    double Range(double a, double b) { return a + (b - a) * Next(); }

private:
    uint32_t state_;
};

// A wavy band across the full width between two wavy lines.
Path WavyBand(double yTop, double yBottom, double amp, double phase, double waves) {
    // The outline runs along the upper line from left to right and back along the lower one, so
    // closing it gives a plain strip. The lower line's phase is 1.3 ahead, which makes the
    // thickness swell and shrink by up to about 1.21 × amp; keep yBottom - yTop above that or the
    // lines cross. For 300, 316 and an amp of 5 the strip stays between roughly 10 and 22 px
    // thick.
    Path p;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        // This is integer arithmetic, exact because 720 / 24 is a whole 30 px; a step count that
        // does not divide the width would round x down.
        double x = FieldArt::kWidth * i / steps;
        double y = yTop + amp * std::sin(phase + waves * 2 * M_PI * i / steps);
        if (i == 0)
            p.M(x, y);
        else
            p.L(x, y);
    }
    for (int i = steps; i >= 0; --i) {
        double x = FieldArt::kWidth * i / steps;
        double y = yBottom + amp * std::sin(phase + 1.3 + waves * 2 * M_PI * i / steps);
        p.L(x, y);
    }
    return p.Z();
}

// Seven corners go round the centre in steps of about 0.9 rad, and a jitter of at most 0.2 each
// way cannot swap two neighbours, so the outline does not cross itself. The stone reaches up to
// 1.43 × r sideways and 1.1 × r up or down. Each rock takes 14 numbers from rnd, two per corner.
void Rock(Svg& svg, double cx, double cy, double r, const Color& c, Scatter& rnd) {
    std::vector<Pt> pts;
    int n = 7;
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * M_PI / n + rnd.Range(-0.2, 0.2);
        double rr = r * rnd.Range(0.75, 1.1);
        pts.push_back({cx + std::cos(a) * rr * 1.3, cy + std::sin(a) * rr});
    }
    svg.Polygon(pts, Outlined(svg.Vertical(c.Lighter(0.25), c.Darker(0.2)), c.Darker(0.55), 3));
    svg.Segment(cx - r * 0.7, cy - r * 0.45, cx - r * 0.1, cy - r * 0.7, Line(kWhite, 2.5, 0.3));
}

// Each pebble takes four numbers in a fixed order: x, y, radius, shade. The largest reaches 8.4 px
// to each side, so with x between 10 and 710 it stays within the width. y0 and y1 bound the
// centre, and a pebble can stick out up to 6 px past them.
void Pebbles(Svg& svg, const Color& base, Scatter& rnd, int count, double y0, double y1) {
    for (int i = 0; i < count; ++i) {
        double x = rnd.Range(10, 710), y = rnd.Range(y0, y1), r = rnd.Range(2.5, 6);
        svg.Ellipse(x, y, r * 1.4, r, Fill(rnd.Next() < 0.5 ? base.Darker(0.25) : base.Lighter(0.15), 0.8));
    }
}

// Grows downwards in four curved pieces of len / 4, each starting where the last one ended. The
// sideways steps add up, so the tip may stray as far as 72 px from x, while it lies len below y.
void Root(Svg& svg, double x, double y, double len, const Color& c, Scatter& rnd) {
    Path p;
    p.M(x, y);
    double cx = x, cy = y;
    for (int i = 0; i < 4; ++i) {
        double nx = cx + rnd.Range(-18, 18), ny = cy + len / 4;
        p.Q(cx + rnd.Range(-16, 16), cy + len / 8, nx, ny);
        cx = nx;
        cy = ny;
    }
    // After the loop cx is the x of the tip, so (cx - x) * 0.5 below is half of the sideways
    // drift, and the side root moves along with a leaning main root.
    svg.Draw(p, Line(c, 3.5));
    // A side root off the middle.
    svg.Draw(Path().M(x + (cx - x) * 0.5, y + len * 0.45).Q(x + (cx - x) * 0.5 + 14, y + len * 0.55, x + (cx - x) * 0.5 + 22, y + len * 0.7),
             Line(c, 2));
}

void Ammonite(Svg& svg, double cx, double cy, double r, const Color& c) {
    svg.Circle(cx, cy, r, Outlined(svg.Radial({{0, c.Lighter(0.3)}, {1, c.Darker(0.1)}}, 0.4, 0.4, 0.6), c.Darker(0.5), 2.5));
    Path spiral;
    // The spiral winds inwards: 28 steps of 0.45 rad make about two turns, and the radius shrinks
    // by the same factor at each step, from 0.85 × r to about 0.08 × r. For r = 22 that is 18.7 px
    // down to 1.7 px.
    double a = 0, rr = r * 0.85;
    spiral.M(cx + rr, cy);
    for (int i = 1; i <= 28; ++i) {
        a = i * 0.45;
        rr = r * 0.85 * std::exp(-0.085 * i);
        spiral.L(cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    svg.Draw(spiral, Line(c.Darker(0.5), 2.2));
    for (int i = 0; i < 10; ++i) {
        double t = i * 2 * M_PI / 10;
        svg.Segment(cx + std::cos(t) * r * 0.55, cy + std::sin(t) * r * 0.55, cx + std::cos(t) * r * 0.95, cy + std::sin(t) * r * 0.95,
                    Line(c.Darker(0.35), 1.5, 0.7));
    }
}

void Bone(Svg& svg, double cx, double cy, double len, double angle, const Color& c) {
    // The bone is laid out level around (cx, cy) and the group turns it as a whole. The Close at
    // the end must match this Open, or whatever is drawn next would be turned too.
    svg.Open(Svg::Rotate(angle, cx, cy));
    Paint p = Outlined(c, c.Darker(0.5), 2.5);
    svg.Rect(cx - len / 2, cy - 4, len, 8, 4, p);
    for (double side : {-1.0, 1.0}) {
        svg.Circle(cx + side * len / 2, cy - 5, 6, p);
        svg.Circle(cx + side * len / 2, cy + 5, 6, p);
    }
    // The knobs overlap the shaft and their outlines run across it. This fill without an outline
    // paints over those lines, so shaft and knobs read as one piece.
    svg.Rect(cx - len / 2 + 2, cy - 3, len - 4, 6, 3, Fill(c));
    svg.Close();
}

// The pentagon is painted twice: first filled, then as a bare outline, because the two upper
// facets cover the inner half of the first outline. The halo has a radius of 2.2 × r, so a gem of
// r = 16 glows about 35 px around its centre.
void BuriedGem(Svg& svg, double cx, double cy, double r, const Color& c) {
    Shapes::Halo(svg, cx, cy, r * 2.2, c.Lighter(0.3), 0.35);
    std::vector<Pt> g = {{cx, cy - r}, {cx + r * 0.8, cy - r * 0.2}, {cx + r * 0.5, cy + r * 0.8}, {cx - r * 0.5, cy + r * 0.8}, {cx - r * 0.8, cy - r * 0.2}};
    svg.Polygon(g, Outlined(c, c.Mix(kInk, 0.7), 2));
    svg.Polygon({{cx, cy - r}, {cx - r * 0.8, cy - r * 0.2}, {cx, cy}}, Fill(c.Lighter(0.55)));
    svg.Polygon({{cx, cy - r}, {cx + r * 0.8, cy - r * 0.2}, {cx, cy}}, Fill(c.Lighter(0.2)));
    svg.Polygon(g, Line(c.Mix(kInk, 0.7), 2));
}

// All shaded puffs go down before the white ones; drawn pair by pair, the shade of one puff would
// land on the white of its neighbour. Both lists must hold the same numbers. A cloud reaches 54 ×
// s to each side of cx, which is 81 px at s = 1.5.
void Cloud(Svg& svg, double cx, double cy, double s) {
    Color shade = Color::Hex("#d4e6f7");
    for (auto [dx, dy, r] : {std::tuple{-34.0, 6.0, 20.0}, {0.0, -6.0, 28.0}, {32.0, 4.0, 22.0}, {-10.0, 10.0, 22.0}, {14.0, 12.0, 20.0}})
        svg.Circle(cx + dx * s, cy + dy * s + 4 * s, r * s, Fill(shade));
    for (auto [dx, dy, r] : {std::tuple{-34.0, 6.0, 20.0}, {0.0, -6.0, 28.0}, {32.0, 4.0, 22.0}, {-10.0, 10.0, 22.0}, {14.0, 12.0, 20.0}})
        svg.Circle(cx + dx * s, cy + dy * s, r * s, Fill(kWhite));
}

// A cluster of crystal prisms growing from one point, with a soft glow behind.
void Crystals(Svg& svg, double cx, double cy, double s, const Color& c) {
    Shapes::Halo(svg, cx, cy - 16 * s, 46 * s, c.Lighter(0.3), 0.4);
    // Each prism is drawn upright and turned about the shared foot (cx, cy). w is half of its
    // width and the tip adds 1.3 × w to the length, so the tallest is 20 px wide and 57 px high at
    // s = 1. The list goes from back to front: the tall prism covers the feet of the two before
    // it, and the short one stands in front.
    for (auto [angle, len, w] : {std::tuple{-30.0, 30.0, 8.0}, {24.0, 26.0, 7.0}, {0.0, 44.0, 10.0}, {-12.0, 20.0, 6.0}}) {
        double l = len * s, h = w * s;
        svg.Open(Svg::Rotate(angle, cx, cy));
        svg.Polygon({{cx - h, cy}, {cx - h, cy - l}, {cx, cy - l - h * 1.3}, {cx + h, cy - l}, {cx + h, cy}}, Outlined(c, c.Mix(kInk, 0.6), 2));
        svg.Polygon({{cx - h, cy}, {cx - h, cy - l}, {cx, cy - l - h * 1.3}, {cx, cy}}, Fill(c.Lighter(0.5), 0.75));
        svg.Segment(cx + h * 0.45, cy - l * 0.15, cx + h * 0.45, cy - l * 0.8, Line(kWhite, 1.5, 0.5));
        svg.Close();
    }
}

// A glowing crack of molten rock across the width.
void LavaVein(Svg& svg, double y, double amp, double phase, Scatter& rnd) {
    Path p;
    for (int i = 0; i <= 24; ++i) {
        double x = FieldArt::kWidth * i / 24.0, yy = y + amp * std::sin(phase + i * 0.9) + rnd.Range(-5, 5);
        if (i == 0)
            p.M(x, yy);
        else
            p.L(x, yy);
    }
    // The jitter is fixed in one path that is stroked three times, so all strokes follow the same
    // line. They must go from wide and faint to narrow, or the 16 px glow would veil the bright
    // core.
    svg.Draw(p, Line(Color::Hex("#ff4a1a"), 16, 0.3));
    svg.Draw(p, Line(Color::Hex("#ff7a22"), 7, 0.9));
    svg.Draw(p, Line(Color::Hex("#ffe27a"), 2.5, 0.9));
}

// A pocket of magma: a glowing blob.
void MagmaPocket(Svg& svg, double cx, double cy, double r) {
    Shapes::Halo(svg, cx, cy, r * 2.2, Color::Hex("#ff7a22"), 0.45);
    svg.Ellipse(cx, cy, r * 1.4, r,
                Outlined(svg.Radial({{0, Color::Hex("#fff2a0")}, {0.45, Color::Hex("#ffa028")}, {1, Color::Hex("#c2300e")}}, 0.5, 0.45, 0.6),
                         Color::Hex("#3a0e06"), 3));
}

// A thin seam of gold with a few glints.
void GoldVein(Svg& svg, double x0, double y0, double x1, double y1, Scatter& rnd) {
    Path p;
    p.M(x0, y0);
    // The start is exact, but each later point, the last included, is shifted by up to 10 px on
    // both axes, so the vein ends near (x1, y1). The glints below sit at 25, 50 and 75 % of the
    // straight line between the ends.
    for (int i = 1; i <= 6; ++i) p.L(x0 + (x1 - x0) * i / 6 + rnd.Range(-10, 10), y0 + (y1 - y0) * i / 6 + rnd.Range(-10, 10));
    svg.Draw(p, Line(Color::Hex("#7a5a10"), 6, 0.8));
    svg.Draw(p, Line(Color::Hex("#ffd84a"), 3));
    for (int i = 0; i < 3; ++i) Shapes::Sparkle(svg, x0 + (x1 - x0) * (0.25 + 0.25 * i), y0 + (y1 - y0) * (0.25 + 0.25 * i), 7, Color::Hex("#fff2a0"));
}

}  // namespace

// The added kEarthLayers is needed because % keeps the sign in C++: layer 5 gives index 0, layer 4
// gives 3, and layer 0 gives (-1 + 4) % 4 = 3, where a plain % would index with -1.
Color FieldArt::SeamColor(int layer) {
    static const Color seams[kEarthLayers] = {Color::Hex("#a8743f"), Color::Hex("#8a5234"), Color::Hex("#5e4036"), Color::Hex("#6c625e")};
    return seams[((layer - 1) % kEarthLayers + kEarthLayers) % kEarthLayers];
}

Svg FieldArt::Sky() {
    Svg svg(kWidth, kLayerHeight);
    svg.Rect(0, 0, kWidth, kLayerHeight, 0, Fill(svg.Vertical({{0, Color::Hex("#5fb8f5")}, {0.7, Color::Hex("#a9dcff")}, {1, Color::Hex("#dff4ff")}})));
    // Sun.
    Shapes::Halo(svg, 600, 90, 120, Color::Hex("#fff6c0"), 0.8);
    svg.Circle(600, 90, 42, Fill(svg.Radial({{0, Color::Hex("#fffbe0")}, {1, Color::Hex("#ffd95a")}}, 0.45, 0.45, 0.55)));
    Cloud(svg, 140, 90, 1.2);
    Cloud(svg, 420, 150, 0.9);
    Cloud(svg, 660, 230, 0.7);
    Cloud(svg, 60, 260, 0.8);
    // Distant hills along the bottom, behind the surface layer.
    Path far;
    // The ridges are plain numbers for a 720 × 400 picture and do not follow kWidth or
    // kLayerHeight. The paler ridge comes first so that the nearer one covers its foot.
    far.M(0, 400).L(0, 330).Q(90, 290, 180, 320).Q(270, 350, 360, 310).Q(460, 270, 560, 318).Q(640, 350, 720, 322).L(720, 400).Z();
    svg.Draw(far, Fill(Color::Hex("#9fcfb6")));
    Path near;
    near.M(0, 400).L(0, 360).Q(120, 330, 240, 356).Q(360, 380, 480, 350).Q(600, 325, 720, 358).L(720, 400).Z();
    svg.Draw(near, Fill(Color::Hex("#7fbf8e")));
    return svg;
}

// Paints nothing above the grass and flowers, which leaves that strip open to whatever lies behind
// the picture. The soil begins at y 140 and the roots at y 148, both hidden by the grass, whose
// lower edge waves between 154 and 166; raising that edge would bare the soil's straight top.
Svg FieldArt::GroundTop() {
    Svg svg(kWidth, kLayerHeight);
    Scatter rnd(7);
    const Color soil = SeamColor(1);
    const double grassTop = 120;
    // Soil from under the grass down to the first earth layer's top colour.
    svg.Rect(0, grassTop + 20, kWidth, kLayerHeight - grassTop - 20, 0,
             Fill(svg.Vertical({{0, Color::Hex("#7a4e2a")}, {0.25, Color::Hex("#94653a")}, {1, soil}})));
    svg.Draw(WavyBand(230, 262, 6, 0.5, 3), Fill(soil.Lighter(0.12), 0.7));
    svg.Draw(WavyBand(300, 316, 5, 2.0, 2), Fill(soil.Darker(0.12), 0.6));
    Pebbles(svg, soil, rnd, 40, 170, 372);
    for (int i = 0; i < 6; ++i) Root(svg, 40 + i * 125 + rnd.Range(-20, 20), grassTop + 28, rnd.Range(60, 110), Color::Hex("#5a3a22"), rnd);
    Rock(svg, 150, 290, 16, Color::Hex("#9a948c"), rnd);
    Rock(svg, 560, 250, 12, Color::Hex("#8c8680"), rnd);
    Rock(svg, 420, 340, 14, Color::Hex("#a09a92"), rnd);
    // Grass: a body with a tufted top edge.
    Path grass;
    grass.M(0, grassTop + 44);
    // Tips stand 15 px apart with a notch halfway between them. Every third tip is 10 px taller,
    // as the comparison counts as 1 or 0, and the sine adds up to 4 px either way, so tips lie
    // between y 96 and 114. The first notch falls at x = -7.5, outside the picture, which carries
    // the tufts over the left edge.
    for (int i = 0; i <= 48; ++i) {
        double x = kWidth * i / 48.0;
        double tip = grassTop - 10 - 10 * (i % 3 == 0) + 4 * std::sin(i * 1.7);
        grass.L(x - 7.5, grassTop + 6).L(x, tip);
    }
    grass.L(kWidth, grassTop + 6).L(kWidth, grassTop + 44);
    for (int i = 24; i >= 0; --i) grass.L(kWidth * i / 24.0, grassTop + 40 + 6 * std::sin(i * 1.3));
    grass.Z();
    svg.Draw(grass, Outlined(svg.Vertical({{0, Color::Hex("#8fe05a")}, {0.5, Color::Hex("#4fb43c")}, {1, Color::Hex("#2f7f2c")}}),
                             Color::Hex("#1f4f20"), 3));
    svg.Rect(0, grassTop + 8, kWidth, 6, 3, Fill(kWhite, 0.18));
    // Flowers.
    for (int i = 0; i < 7; ++i) {
        double x = 50 + i * 100 + rnd.Range(-25, 25), y = grassTop + rnd.Range(-4, 10);
        Color petal = i % 2 ? Color::Hex("#ffe45c") : Color::Hex("#ff8ac2");
        svg.Segment(x, y, x, y + 16, Line(Color::Hex("#2f7f2c"), 3));
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            svg.Circle(x + std::cos(a) * 5, y + std::sin(a) * 5, 4, Fill(petal));
        }
        svg.Circle(x, y, 3, Fill(Color::Hex("#ffa43a")));
    }
    return svg;
}

Svg FieldArt::Earth(int layer) {
    Svg svg(kWidth, kLayerHeight);
    Scatter rnd(100 + layer);
    const Color top = SeamColor(layer), bottom = SeamColor(layer + 1);
    const Color mid = top.Mix(bottom, 0.5);
    svg.Rect(0, 0, kWidth, kLayerHeight, 0, Fill(svg.Vertical({{0, top}, {0.5, mid}, {1, bottom}})));
    // Strata bands stay clear of the edges so the column shows no seam.
    svg.Draw(WavyBand(60 + 10 * layer, 96 + 10 * layer, 8, layer * 1.1, 2 + layer % 2), Fill(top.Mix(bottom, 0.25).Lighter(0.12), 0.8));
    // The first band moves down by 10 px per layer and the third up by 8, yet the three stay apart
    // for layers 1 to 4: at layer 4 the first reaches down to 144, this one covers 174 to 206, and
    // the third begins at 221.
    svg.Draw(WavyBand(180, 200, 6, layer * 0.7 + 2, 3), Fill(mid.Darker(0.15), 0.7));
    svg.Draw(WavyBand(262 - 8 * layer, 300 - 8 * layer, 9, layer * 1.9, 2), Fill(top.Mix(bottom, 0.75).Lighter(0.1), 0.75));
    Pebbles(svg, mid, rnd, 55, 24, 376);
    // A few larger features per layer, never within 24 px of the edges.
    const Color stone = Color::Hex("#9a948c").Mix(mid, 0.25);
    // The lowest centre is 350 and the largest rock reaches 22 × 1.1 = 24.2 px down, so its body
    // ends near y 374, inside the margin.
    for (int i = 0; i < 6; ++i) Rock(svg, rnd.Range(40, 680), rnd.Range(50, 350), rnd.Range(9, 22), stone, rnd);
    // Hairline cracks.
    for (int i = 0; i < 5; ++i) {
        double x = rnd.Range(30, 690), y = rnd.Range(40, 330);
        svg.Draw(Path().M(x, y).L(x + rnd.Range(-14, 14), y + 14).L(x + rnd.Range(-10, 20), y + 30).M(x + 4, y + 14).L(x + 16, y + 20),
                 Line(mid.Darker(0.35), 2, 0.7));
    }
    // The default branch serves layer 4. A number outside 1 to 4 would get the same finds, while
    // its colours wrap.
    switch (layer) {
        case 1:
            Root(svg, 120, 26, 90, Color::Hex("#5a3a22"), rnd);
            Root(svg, 520, 26, 70, Color::Hex("#5a3a22"), rnd);
            Bone(svg, 330, 250, 40, -20, Color::Hex("#efe6cf"));
            BuriedGem(svg, 610, 320, 14, Color::Hex("#5fd0ff"));
            break;
        case 2:
            Ammonite(svg, 200, 140, 22, Color::Hex("#d8b48a"));
            BuriedGem(svg, 520, 230, 15, Color::Hex("#ff6b8b"));
            Bone(svg, 610, 110, 34, 25, Color::Hex("#e6dcc2"));
            break;
        case 3:
            BuriedGem(svg, 120, 300, 15, Color::Hex("#8cff6b"));
            BuriedGem(svg, 146, 324, 10, Color::Hex("#8cff6b"));
            Ammonite(svg, 470, 110, 26, Color::Hex("#c9a27a"));
            break;
        default:
            BuriedGem(svg, 360, 200, 16, Color::Hex("#c38cff"));
            BuriedGem(svg, 640, 90, 12, Color::Hex("#ffd84a"));
            Bone(svg, 150, 300, 46, 12, Color::Hex("#ddd4bc"));
            break;
    }
    return svg;
}

Svg FieldArt::Ufo() {
    Svg svg(192, 128);
    Color hull = Color::Hex("#b8c4d6"), line = Color::Hex("#222a3c"), glow = Color::Hex("#7dffb0");
    // Tractor glow underneath.
    svg.Polygon({{76, 88}, {116, 88}, {144, 126}, {48, 126}}, Fill(svg.Vertical({{0, glow, 0.55}, {1, glow, 0}})));
    // Dome.
    svg.Draw(Path().M(60, 62).C(60, 22, 132, 22, 132, 62).Z(),
             Outlined(svg.Radial({{0, Color::Hex("#e8fbff")}, {0.6, Color::Hex("#7fd8f0")}, {1, Color::Hex("#3a8fb8")}}, 0.4, 0.3, 0.7), line, 4));
    // A small pilot.
    svg.Ellipse(96, 50, 12, 13, Fill(Color::Hex("#8ce05a")));
    svg.Circle(91, 47, 3.5, Fill(line));
    svg.Circle(101, 47, 3.5, Fill(line));
    svg.Draw(Path().M(76, 40).Q(82, 30, 94, 29), Line(kWhite, 4, 0.7));
    // Saucer.
    svg.Ellipse(96, 72, 88, 24, Outlined(svg.Vertical({{0, hull.Lighter(0.5)}, {0.5, hull}, {1, hull.Darker(0.35)}}), line, 4));
    svg.Ellipse(96, 80, 60, 12, Fill(hull.Darker(0.3)));
    svg.Ellipse(96, 64, 70, 8, Fill(kWhite, 0.35));
    for (int i = 0; i < 7; ++i) {
        // The lights hang in a shallow arc: the outer ones sit at y 74 and the middle one, i = 3,
        // at 80. Dividing by 6.0 keeps the fraction that integers would drop.
        double x = 30 + i * 22, y = 74 + 6 * std::sin((i / 6.0) * M_PI);
        Color c = i % 2 ? Color::Hex("#ffe45c") : Color::Hex("#ff6b8b");
        Shapes::Light(svg, x, y, 4.5, c);
    }
    return svg;
}

// The sky of the loading screen, portrait like the canvas: drawn at its own shape, the sun stays
// round and the clouds keep their puff.
Svg FieldArt::TallSky() {
    constexpr int kTallHeight = 1280;
    Svg svg(kWidth, kTallHeight);
    svg.Rect(0, 0, kWidth, kTallHeight, 0,
             Fill(svg.Vertical({{0, Color::Hex("#3f9be8")}, {0.5, Color::Hex("#86cbff")}, {0.8, Color::Hex("#c4eaff")}, {1, Color::Hex("#e6f7ff")}})));
    Shapes::Halo(svg, 560, 230, 210, Color::Hex("#fff6c0"), 0.75);
    svg.Circle(560, 230, 66, Fill(svg.Radial({{0, Color::Hex("#fffbe0")}, {1, Color::Hex("#ffd95a")}}, 0.45, 0.45, 0.55)));
    Cloud(svg, 150, 170, 1.5);
    Cloud(svg, 430, 420, 1.1);
    Cloud(svg, 640, 640, 1.3);
    Cloud(svg, 90, 760, 1.0);
    Cloud(svg, 350, 730, 0.8);
    Cloud(svg, 610, 980, 0.9);
    // A few birds far off.
    for (auto [x, y, w] : {std::tuple{250.0, 300.0, 16.0}, {285.0, 325.0, 12.0}, {225.0, 335.0, 10.0}}) {
        svg.Draw(Path().M(x - w, y - w * 0.35).Q(x - w * 0.45, y - w * 0.6, x, y).Q(x + w * 0.45, y - w * 0.6, x + w, y - w * 0.35),
                 Line(Color::Hex("#2d5e8a"), 2.5, 0.7));
    }
    // Hills along the bottom, as the field's sky ends.
    Path far;
    far.M(0, 1280).L(0, 1080).Q(110, 1010, 220, 1050).Q(330, 1090, 440, 1030).Q(560, 970, 660, 1040).Q(700, 1065, 720, 1055).L(720, 1280).Z();
    svg.Draw(far, Fill(Color::Hex("#9fcfb6")));
    Path near;
    near.M(0, 1280).L(0, 1150).Q(140, 1100, 290, 1140).Q(430, 1180, 560, 1130).Q(650, 1100, 720, 1140).L(720, 1280).Z();
    svg.Draw(near, Fill(Color::Hex("#7fbf8e")));
    Path meadow;
    meadow.M(0, 1280).L(0, 1225).Q(180, 1195, 360, 1220).Q(540, 1245, 720, 1215).L(720, 1280).Z();
    svg.Draw(meadow, Fill(svg.Vertical(Color::Hex("#6ccf5a"), Color::Hex("#3f9a3a"))));
    return svg;
}

// Numbers outside 0 to 12 are clamped, not wrapped as in SeamColor: 20 gives the core's colour.
// The number is the index, so the table needs kStrata + 1 entries in order of depth.
Color FieldArt::StratumColor(int stratum) {
    // Darker the deeper: loam, clay, brown earth, dark loam, shale, slate, basalt, the crystal
    // caves, the deep dark, then the glow of magma and the core. 0 is the surface's topsoil.
    static const Color soils[kStrata + 1] = {
        SeamColor(1),         Color::Hex("#a0683a"), Color::Hex("#8c5234"), Color::Hex("#76503a"), Color::Hex("#6a4a36"),
        Color::Hex("#544c48"), Color::Hex("#464a56"), Color::Hex("#3a3a44"), Color::Hex("#342c4c"), Color::Hex("#232640"),
        Color::Hex("#2e1a1a"), Color::Hex("#3a1610"), Color::Hex("#2a1208")};
    return soils[std::clamp(stratum, 0, kStrata)];
}

Svg FieldArt::Stratum(int stratum) {
    // A layer of the field's scrolling column: its top and bottom edges have the same colour,
    // so the stratum stacks on itself without a seam; features keep clear of the edges.
    Svg svg(kWidth, kStratumHeight);
    // The seed takes the number as passed, while colours and features use the clamped n.
    // Stratum(0) thus has the soil of stratum 1 but its own scatter.
    Scatter rnd(300 + stratum);
    const int n = std::clamp(stratum, 1, kStrata);
    const Color soil = StratumColor(n);
    const double depth = (n - 1) / double(kStrata - 1);  // 0 just below the surface, 1 at the core
    // k is 0.8 and scales heights taken from that layout, not x positions or feature sizes: a band
    // placed at 150 lands at y 120.
    const double k = kStratumHeight / 500.0;              // the features were placed on 500 px
    svg.Rect(0, 0, kWidth, kStratumHeight, 0, Fill(svg.Vertical({{0, soil}, {0.5, soil.Darker(0.14)}, {1, soil}})));
    // Bands of the stratum itself.
    svg.Draw(WavyBand(150 * k, 178 * k, 8, n * 0.9, 2 + n % 2), Fill(soil.Lighter(0.12), 0.6));
    svg.Draw(WavyBand(270 * k, 290 * k, 6, n * 1.7, 3), Fill(soil.Darker(0.2), 0.6));
    svg.Draw(WavyBand(60 * k, 84 * k, 7, n * 0.5 + 1, 2), Fill(soil.Lighter(0.08), 0.5));
    // Stones grow more and larger with depth; cracks too.
    Pebbles(svg, soil, rnd, 36 + 6 * n, 30, kStratumHeight - 30);
    const Color stone = Color::Hex("#9a948c").Mix(soil, 0.3).Darker(0.35 * depth);
    // From n = 1 to n = 12 the rocks go from 5 to 16 and their largest radius from 18 to 34 px;
    // the cracks below go from 3 to 9.
    for (int i = 0; i < 4 + n; ++i) Rock(svg, rnd.Range(40, 680), rnd.Range(60, 470) * k, rnd.Range(10, 18 + 16 * depth), stone, rnd);
    for (int i = 0; i < 3 + n / 2; ++i) {
        double x = rnd.Range(30, 690), y = rnd.Range(60, 420) * k;
        svg.Draw(Path().M(x, y).L(x + rnd.Range(-14, 14), y + 16).L(x + rnd.Range(-10, 20), y + 34).M(x + 4, y + 16).L(x + 18, y + 22),
                 Line(soil.Darker(0.45), 2.2, 0.75));
    }
    // What a player finds further down: roots, then fossils, gems, crystals, magma, gold.
    if (n <= 2)
        for (int i = 0; i < 5; ++i) Root(svg, 60 + i * 150 + rnd.Range(-30, 30), 30, rnd.Range(40, 60), soil.Darker(0.45), rnd);
    // The ranges overlap, so strata 3 to 5 hold both a bone and an ammonite. A branch draws from
    // rnd only when it is taken, so changing a range also moves the gems and later finds in the
    // strata concerned.
    if (n >= 2 && n <= 5) Bone(svg, rnd.Range(420, 620), rnd.Range(330, 440) * k, 40, rnd.Range(-30, 30), Color::Hex("#e6dcc2"));
    if (n >= 3 && n <= 6) Ammonite(svg, rnd.Range(80, 300), rnd.Range(320, 440) * k, 20 + 2 * n, Color::Hex("#c9a27a").Mix(soil, 0.2));
    static const Color gems[] = {Color::Hex("#5fd0ff"), Color::Hex("#ff6b8b"), Color::Hex("#8cff6b"), Color::Hex("#c38cff"), Color::Hex("#ffd84a")};
    // Integer division gives no gem in stratum 1, one in 2 and 3, and five from 10 on. Successive
    // gems take successive colours, so none repeats within a stratum; n = 12 uses entries 2, 3, 4,
    // 0, 1.
    for (int i = 0; i < std::min(n / 2, 5); ++i) BuriedGem(svg, rnd.Range(50, 670), rnd.Range(80, 460) * k, rnd.Range(10, 16), gems[(n + i) % 5]);
    if (n >= 7 && n <= 9) {
        const Color crystal = n == 9 ? Color::Hex("#6ad8ff") : Color::Hex("#b98cff");
        Crystals(svg, rnd.Range(80, 200), rnd.Range(215, 240) * k, 1.1 + 0.1 * (n - 7), crystal);
        Crystals(svg, rnd.Range(480, 640), rnd.Range(370, 390) * k, 1.0, crystal);
    }
    if (n >= 10) {
        // The vein climbs with depth: its middle lies at y 284, 272 and 260 for n = 10, 11 and 12,
        // while the pocket's radius grows from 16 through 19 to 22.
        LavaVein(svg, (355 - 15 * (n - 10)) * k, 10, n, rnd);
        MagmaPocket(svg, rnd.Range(500, 640), rnd.Range(300, 360) * k, 16 + 3 * (n - 10));
    }
    if (n >= 11) MagmaPocket(svg, rnd.Range(80, 220), rnd.Range(340, 420) * k, 14);
    // Gold comes last so that it stays unbroken where it crosses the lava: it falls from y 240 to
    // about 320, and the lava's middle is at 260 here.
    if (n == kStrata) GoldVein(svg, 200, 300 * k, 470, 400 * k, rnd);
    return svg;
}

}  // namespace artgen
