/*
 * Builds the interface pictures as SVG documents, one static method per picture. A method makes
 * its own Svg of fixed size, adds shapes from back to front (shadow, body, outline, highlight) and
 * returns it, so within a method the order of the calls is the stacking order. Gradients are
 * registered on that same Svg, and the text they return is passed on as a paint, so it belongs to
 * that one document. The helpers IconPlate, Chunky, GoldDisc and DrawFinger add to the caller's
 * Svg. The methods share no state beyond the constant palette and can be called in any order.
 */
#include "tools/artgen/InterfaceArt.h"

#include <cmath>

#include "tools/artgen/Shapes.h"

namespace artgen {
namespace {

// The palette is set up at namespace scope, possibly at program start. A static initialiser in
// another source file should not draw with these methods, because C++ does not fix the order
// between files.
const Color kWhite(255, 255, 255);
const Color kInk = Color::Hex("#1e2236");
const Color kGold = Color::Hex("#f6c443");
const Color kGoldLine = Color::Hex("#7a4a0c");

// A round icon plate behind every bottom-bar icon, so they read as one set.
void IconPlate(Svg& svg, const Color& base) {
    // The shadow disc sits 3 units below the plate and reaches y = 95, just inside the 96-unit
    // icons that use it. A larger radius or offset would be cut off at the bottom.
    svg.Circle(48, 51, 44, Fill(kInk, 0.6));
    svg.Circle(48, 48, 44, Outlined(svg.Vertical(base.Lighter(0.3), base.Darker(0.25)), kInk, 3.5));
    svg.Ellipse(48, 24, 30, 13, Fill(kWhite, 0.2));
}

// A chunky symbol: dark outline under a lighter fill.
void Chunky(Svg& svg, const Path& p, const std::string& fill, double outline = 3.5) {
    svg.Draw(p, Outlined(fill, kInk, outline));
}

// All offsets and line widths except the gradient's fractions scale with r, so one drawing serves
// both the 64-unit coin (r = 28) and the small coins on icons (r = 11 or 13). The caller must
// leave room beyond r: the lower disc reaches 1.08 r below the centre, 30.24 for r = 28.
void GoldDisc(Svg& svg, double cx, double cy, double r) {
    svg.Circle(cx, cy + r * 0.08, r, Fill(kGoldLine));
    // The gradient's centre at (0.38, 0.32) of the disc's box lies up and to the left of the
    // middle, which puts the light there.
    svg.Circle(cx, cy, r, Outlined(svg.Radial({{0, kGold.Lighter(0.55)}, {0.7, kGold}, {1, kGold.Darker(0.25)}}, 0.38, 0.32, 0.75), kGoldLine,
                                   r * 0.09));
    svg.Circle(cx, cy, r * 0.72, Line(kGold.Darker(0.3), r * 0.07));
}

}  // namespace

Svg InterfaceArt::Coin() {
    Svg svg(64, 64);
    GoldDisc(svg, 32, 31, 28);
    // A drill bit stamped in the middle.
    svg.Polygon({{24, 16}, {40, 16}, {40, 34}, {32, 48}, {24, 34}}, Outlined(kGold.Lighter(0.3), kGoldLine, 2.5));
    // The two parallel slanted lines read as the thread of the bit; they keep within its straight
    // sides, x = 24 to 40.
    svg.Segment(25, 22, 39, 28, Line(kGoldLine, 2));
    svg.Segment(25, 30, 39, 36, Line(kGoldLine, 2));
    svg.Draw(Path().M(13, 26).A(20, 20, 0, false, true, 28, 11), Line(kWhite, 3, 0.7));
    return svg;
}

Svg InterfaceArt::Fairystone() {
    Svg svg(64, 64);
    Color pink = Color::Hex("#ff7bd5"), cyan = Color::Hex("#7be8ff"), line = Color::Hex("#3a1550");
    Shapes::Halo(svg, 32, 34, 31, Color::Hex("#ffc0f0"), 0.55);
    // Fairy wings.
    for (double side : {-1.0, 1.0}) {
        // Each x is written as 32 plus side times an offset, so both wings come from one formula:
        // the offset 29 gives x = 3 on the left and 61 on the right. A new point must keep that
        // form or the wings stop matching.
        Path wing;
        wing.M(32, 30).C(32 + side * 12, 10, 32 + side * 30, 8, 32 + side * 29, 22).C(32 + side * 28, 32, 32 + side * 16, 34, 32, 32).Z();
        svg.Draw(wing, Outlined(svg.Vertical({{0, cyan.Lighter(0.5), 0.9}, {1, cyan, 0.7}}), line, 2));
        Path low;
        low.M(32, 34).C(32 + side * 16, 36, 32 + side * 24, 44, 32 + side * 18, 48).C(32 + side * 12, 50, 32 + side * 6, 42, 32, 36).Z();
        svg.Draw(low, Outlined(svg.Vertical({{0, cyan.Lighter(0.4), 0.85}, {1, pink.Lighter(0.3), 0.7}}), line, 2));
    }
    // The stone: a cut gem.
    std::vector<Pt> gem = {{32, 14}, {44, 24}, {40, 50}, {32, 58}, {24, 50}, {20, 24}};
    // The plain pink fill lies under the facets and stays visible where they leave a gap, in the
    // small triangle (32, 14), (34, 26), (30, 26) at the top.
    svg.Polygon(gem, Fill(pink));
    svg.Polygon({{32, 14}, {20, 24}, {24, 50}, {32, 58}, {30, 26}}, Fill(pink.Lighter(0.45)));
    svg.Polygon({{32, 14}, {44, 24}, {40, 50}, {32, 58}, {34, 26}}, Fill(Color::Hex("#c03fa6")));
    svg.Polygon({{30, 26}, {34, 26}, {32, 58}}, Fill(pink.Lighter(0.2)));
    // The outline is drawn after the facets, since they share its edge and would otherwise cover
    // the inner half of the stroke.
    svg.Polygon(gem, Line(line, 2.5));
    svg.Segment(24, 26, 27, 44, Line(kWhite, 2, 0.8));
    Shapes::Sparkle(svg, 47, 12, 6, kWhite);
    return svg;
}

Svg InterfaceArt::ExpOrb() {
    Svg svg(48, 48);
    Color c = Color::Hex("#5cf0a0");
    // The halo's radius equals half the image, so the glow ends exactly at the edges; a larger one
    // would be cut into a square.
    Shapes::Halo(svg, 24, 24, 24, c, 0.7);
    svg.Circle(24, 24, 13, Outlined(svg.Radial({{0, kWhite}, {0.45, c.Lighter(0.4)}, {1, c.Darker(0.25)}}, 0.4, 0.38, 0.6), c.Darker(0.55), 2));
    svg.Polygon(Shapes::Star(24, 24, 8, 3, 4), Fill(kWhite, 0.9));
    svg.Circle(19, 18, 3, Fill(kWhite, 0.9));
    return svg;
}

Svg InterfaceArt::Panel() {
    // Vertical bands and straight edges only, so the panel survives being stretched.
    Svg svg(600, 800);
    Color frame = Color::Hex("#3e63b3"), body = Color::Hex("#f4ecd8");
    svg.Rect(4, 12, 592, 784, 40, Fill(kInk, 0.45));
    // A stroke is centred on its edge, so half of the 6 units falls outside: the frame starts at 4
    // - 3 = 1 and stays within the picture.
    svg.Rect(4, 4, 592, 784, 40, Outlined(svg.Vertical(frame.Lighter(0.25), frame.Darker(0.2)), kInk, 6));
    svg.Rect(16, 12, 568, 10, 5, Fill(kWhite, 0.3));
    // This darker rectangle and the lighter one after it both end at y = 764, but the lighter
    // starts 4 units lower, at 34. The strip left at the top looks like the frame's shadow on a
    // sunken page.
    svg.Rect(26, 30, 548, 734, 26, Fill(body.Darker(0.25)));
    svg.Rect(26, 34, 548, 730, 26, Fill(svg.Vertical({{0, body.Lighter(0.4)}, {0.5, body}, {1, body.Darker(0.08)}})));
    svg.Rect(26, 30, 548, 734, 26, Line(frame.Darker(0.45), 4));
    return svg;
}

Svg InterfaceArt::Button(const Color& base) {
    Svg svg(240, 90);
    // One colour derived from the base serves as both the lower lip and the outline, so a button
    // in any base colour gets an edge that suits it.
    Color line = base.Mix(kInk, 0.7);
    // The lip ends at y = 86 and the face at 78, with 2 more for half its stroke. The 6 units left
    // showing below give the button its thickness.
    svg.Rect(4, 12, 232, 74, 30, Fill(line));
    svg.Rect(4, 4, 232, 74, 30, Outlined(svg.Vertical({{0, base.Lighter(0.35)}, {0.55, base}, {1, base.Darker(0.18)}}), line, 4));
    svg.Rect(20, 10, 200, 24, 12, Fill(svg.Vertical({{0, kWhite, 0.55}, {1, kWhite, 0.08}})));
    return svg;
}

Svg InterfaceArt::CloseButton() {
    Svg svg(72, 72);
    Color red = Color::Hex("#e8474f"), line = Color::Hex("#4a1016");
    svg.Circle(36, 39, 31, Fill(line));
    svg.Circle(36, 36, 31, Outlined(svg.Vertical(red.Lighter(0.35), red.Darker(0.2)), line, 3.5));
    svg.Ellipse(36, 20, 20, 9, Fill(kWhite, 0.3));
    // The same cross is stroked twice, 14 wide and then 8, which leaves a dark border of 3 on each
    // side. Both paths must stay equal. The second M lifts the pen, so the two bars are not
    // joined.
    svg.Draw(Path().M(24, 24).L(48, 48).M(48, 24).L(24, 48), Line(line, 14));
    svg.Draw(Path().M(24, 24).L(48, 48).M(48, 24).L(24, 48), Line(kWhite, 8));
    return svg;
}

Svg InterfaceArt::GearButton() {
    Svg svg(72, 72);
    Color plate = Color::Hex("#56627e"), line = Color::Hex("#1c2233");
    svg.Circle(36, 39, 32, Fill(line));
    svg.Circle(36, 36, 32, Outlined(svg.Vertical(plate.Lighter(0.35), plate.Darker(0.2)), line, 3));
    svg.Ellipse(36, 18, 20, 8, Fill(kWhite, 0.25));
    // Eight teeth around a wheel with a hole.
    std::vector<Pt> teeth;
    const double kPi = 3.14159265358979323846;
    // The circle is split into 16 sectors of 22.5 degrees, alternating radius 22 (tooth) and 16.5
    // (gap). Sector 0 runs from -11.25 to 11.25 degrees and sector 1 starts at that same 11.25, so
    // the side of a tooth is a straight radial step.
    for (int i = 0; i < 16; ++i) {
        double a0 = (i - 0.5) * kPi / 8, a1 = (i + 0.5) * kPi / 8;
        double r = i % 2 == 0 ? 22 : 16.5;
        teeth.push_back({36 + r * std::cos(a0), 36 + r * std::sin(a0)});
        teeth.push_back({36 + r * std::cos(a1), 36 + r * std::sin(a1)});
    }
    svg.Polygon(teeth, Outlined(Color::Hex("#eef1f7"), line, 2.5));
    // The hole is a painted disc in nearly the plate's colour, not a cut; the shade has to follow
    // the plate if that changes.
    svg.Circle(36, 36, 6.5, Outlined(plate.Darker(0.1), line, 2.5));
    return svg;
}

Svg InterfaceArt::ShopIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#e9793a"));
    // A market stall with a striped awning.
    svg.Rect(22, 44, 52, 34, 3, Outlined(Color::Hex("#f4e2c4"), kInk, 3));
    // The door ends at y = 78, the same as the stall's wall (44 + 34), so both stand on one ground
    // line.
    svg.Rect(40, 54, 16, 24, 2, Outlined(Color::Hex("#8a5a3a"), kInk, 2.5));
    Path awning;
    awning.M(16, 44).L(22, 24).L(74, 24).L(80, 44).Z();
    svg.Draw(awning, Fill(kWhite));
    // The red stripes start at x = 22, 35, 48 and 61 along the top, each 6.5 wide, half the step
    // of 13; the white fill below shows between them. The first one's left side runs from (22, 24)
    // to (16, 44), exactly along the awning's slanted edge.
    for (int i = 0; i < 4; ++i) {
        double x0 = 22 + i * 13;
        svg.Polygon({{x0 - 6, 44}, {x0, 24}, {x0 + 6.5, 24}, {x0 + 1, 44}}, Fill(Color::Hex("#e8434f")));
    }
    // The awning's outline waits until the stripes are down, because they reach its edge and would
    // paint over it.
    svg.Draw(awning, Line(kInk, 3));
    // The scallops are 14.5 apart with a diameter of 14.4, so they nearly touch. An odd count
    // makes both ends red, at x = 19 and 77.
    for (int i = 0; i < 5; ++i) svg.Circle(19 + i * 14.5, 45, 7.2, Outlined(i % 2 ? kWhite : Color::Hex("#e8434f"), kInk, 2.5));
    GoldDisc(svg, 68, 70, 11);
    return svg;
}

Svg InterfaceArt::UpgradeIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#4a7ee0"));
    // A gear with an arrow rising out of it.
    std::vector<Pt> gear;
    for (int i = 0; i < 16; ++i) {
        // Each tooth and gap spans 0.17 radians to either side of its middle. That is less than
        // half a sector (about 0.196), so the points stay in angular order and the sides slope a
        // little. A value above 0.196 would make the outline cross itself.
        double a0 = i * M_PI / 8, r = i % 2 ? 20 : 27;
        gear.push_back({48 + std::cos(a0 - 0.17) * r, 58 + std::sin(a0 - 0.17) * r});
        gear.push_back({48 + std::cos(a0 + 0.17) * r, 58 + std::sin(a0 + 0.17) * r});
    }
    svg.Polygon(gear, Outlined(svg.Vertical(Color::Hex("#dfe6f2"), Color::Hex("#8d99ae")), kInk, 3));
    svg.Circle(48, 58, 9, Outlined(Color::Hex("#6a7690"), kInk, 3));
    // The arrow is drawn after the gear and its shaft ends at y = 60, just past the hub's centre
    // at 58, so it covers the upper half of the hub and seems to come out of it.
    std::vector<Pt> arrow = {{48, 8}, {72, 34}, {58, 34}, {58, 60}, {38, 60}, {38, 34}, {24, 34}};
    svg.Polygon(arrow, Outlined(svg.Vertical(Color::Hex("#a5ff7a"), Color::Hex("#36b34a")), kInk, 3.5));
    svg.Polygon({{48, 14}, {64, 31}, {48, 26}, {32, 31}}, Fill(kWhite, 0.45));
    return svg;
}

Svg InterfaceArt::AchievementIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#8a4fd8"));
    std::string gold = svg.Horizontal({{0, kGold.Darker(0.15)}, {0.3, kGold.Lighter(0.5)}, {1, kGold.Darker(0.3)}});
    // Handles, cup, stem, base.
    svg.Draw(Path().M(30, 26).C(12, 26, 14, 52, 34, 52).M(66, 26).C(84, 26, 82, 52, 62, 52), Line(kInk, 9));
    // The gold pass follows the same path at half the width, leaving 2.25 units of ink on each
    // side.
    svg.Draw(Path().M(30, 26).C(12, 26, 14, 52, 34, 52).M(66, 26).C(84, 26, 82, 52, 62, 52), Line(kGold, 4.5));
    Chunky(svg, Path().M(26, 18).L(70, 18).L(68, 40).C(66, 56, 56, 62, 48, 62).C(40, 62, 30, 56, 28, 40).Z(), gold);
    // Stem and base each overlap the part above by 2 units (60 against the cup's 62, 70 against
    // the stem's 72), which leaves no gap between them.
    svg.Rect(42, 60, 12, 12, 2, Outlined(kGold.Darker(0.1), kInk, 3));
    svg.Rect(30, 70, 36, 12, 4, Outlined(svg.Vertical(Color::Hex("#9c5a2c"), Color::Hex("#6a3a1a")), kInk, 3));
    svg.Polygon(Shapes::Star(48, 36, 11, 4.5, 5), Outlined(kWhite, kGoldLine, 1.5));
    svg.Segment(33, 24, 35, 42, Line(kWhite, 3, 0.6));
    return svg;
}

Svg InterfaceArt::SpeedIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#e8a21f"));
    // Two chevrons: fast forward, twice as quick.
    for (double x : {16.0, 44.0}) {
        std::vector<Pt> chev = {{x, 22}, {x + 16, 22}, {x + 38, 48}, {x + 16, 74}, {x, 74}, {x + 22, 48}};
        svg.Polygon(chev, Outlined(svg.Vertical(kWhite, Color::Hex("#ffe7a0")), kInk, 3.5));
    }
    return svg;
}

Svg InterfaceArt::AdIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#2fae6a"));
    // A screen showing a play button.
    svg.Rect(14, 24, 68, 48, 8, Outlined(Color::Hex("#262c40"), kInk, 3.5));
    svg.Rect(19, 29, 58, 38, 5, Fill(svg.Vertical(Color::Hex("#5fc8ff"), Color::Hex("#2a6fd0"))));
    // The triangle spans x = 40 to 60, a little right of the screen's middle at 48, because its
    // weight lies towards the flat left side.
    svg.Polygon({{40, 36}, {60, 48}, {40, 60}}, Outlined(kWhite, kInk, 3));
    svg.Rect(38, 72, 20, 8, 2, Outlined(Color::Hex("#262c40"), kInk, 2.5));
    svg.Rect(22, 31, 30, 5, 2.5, Fill(kWhite, 0.4));
    return svg;
}

Svg InterfaceArt::OfflineIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#3b4f9e"));
    // A crescent moon over a coin: gold earned while the game slept.
    Path moon;
    // Both arcs bulge to the left between the same two points, 50 apart. The large one of radius
    // 28 reaches x = 18 and the small one of radius 26 only about 39.7, so the crescent is some
    // 21.7 thick at its middle. Neither radius may drop below 25, half the distance, and still
    // keep its size.
    moon.M(58.6, 23).A(28, 28, 0, true, false, 58.6, 73).A(26, 26, 0, false, true, 58.6, 23).Z();
    Chunky(svg, moon, svg.Vertical(kGold.Lighter(0.5), kGold));
    svg.Polygon(Shapes::Star(72, 26, 8, 3.5, 5), Outlined(kWhite, kInk, 2));
    svg.Polygon(Shapes::Star(80, 46, 5, 2.2, 5), Fill(kWhite, 0.9));
    GoldDisc(svg, 68, 70, 13);
    return svg;
}

Svg InterfaceArt::CellIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#6a80a6"));
    svg.Rect(18, 18, 48, 48, 9, Outlined(svg.Vertical(Color::Hex("#8ea4c8"), Color::Hex("#566b90")), kInk, 3.5));
    svg.Rect(26, 26, 32, 32, 6, Fill(Color::Hex("#4d5f82")));
    svg.Circle(66, 66, 18, Outlined(svg.Vertical(Color::Hex("#9dff7a"), Color::Hex("#2fae4a")), kInk, 3.5));
    // Both bars cross at (66, 66), the centre of the green disc; moving the disc means moving
    // these points too.
    svg.Draw(Path().M(66, 56).L(66, 76).M(56, 66).L(76, 66), Line(kWhite, 6));
    return svg;
}

Svg InterfaceArt::DrillCountIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#c0503a"));
    // A small drill with a plus.
    svg.Rect(28, 16, 36, 34, 12, Outlined(svg.Horizontal({{0, Color::Hex("#f2b04a")}, {0.35, Color::Hex("#ffe3a0")}, {1, Color::Hex("#c07a22")}}), kInk, 3));
    // The parts are stacked edge to edge: the body ends at y = 50, the collar runs from 50 to 60
    // and the bit from 60 to its tip at 84. Changing one height means shifting those below.
    svg.Polygon({{36, 50}, {56, 50}, {52, 60}, {40, 60}}, Outlined(Color::Hex("#4a4f5c"), kInk, 3));
    svg.Polygon({{41, 60}, {51, 60}, {51, 74}, {46, 84}, {41, 74}}, Outlined(Color::Hex("#c8d0dc"), kInk, 3));
    svg.Segment(42, 64, 50, 68, Line(kInk, 2));
    svg.Segment(42, 71, 50, 75, Line(kInk, 2));
    svg.Circle(68, 66, 17, Outlined(svg.Vertical(Color::Hex("#9dff7a"), Color::Hex("#2fae4a")), kInk, 3.5));
    svg.Draw(Path().M(68, 57).L(68, 75).M(59, 66).L(77, 66), Line(kWhite, 6));
    return svg;
}

Svg InterfaceArt::SaleIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#d8454c"));
    // A price tag with a per-cent sign, and an arrow pointing down: drills cost less.
    svg.Open(Svg::Rotate(-30, 46, 46));
    std::vector<Pt> tag = {{14, 46}, {30, 28}, {78, 28}, {78, 64}, {30, 64}};
    // The shadow's shift of 3 is turned along with the group and ends up as about 1.5 right and
    // 2.6 down.
    svg.Polygon({{14, 49}, {30, 31}, {78, 31}, {78, 67}, {30, 67}}, Fill(kInk, 0.5));
    svg.Polygon(tag, Outlined(svg.Vertical(Color::Hex("#fff6e0"), Color::Hex("#f0d9a8")), kInk, 3.5));
    // The string hole is filled with the plate's base colour so that it looks punched through.
    svg.Circle(28, 46, 4.5, Outlined(Color::Hex("#d8454c"), kInk, 2.5));
    svg.Circle(46, 38, 5, Line(kInk, 3.5));
    svg.Circle(64, 54, 5, Line(kInk, 3.5));
    svg.Segment(66, 34, 44, 58, Line(kInk, 4));
    // The group ends before the arrow, which therefore points straight down rather than along the
    // tag.
    svg.Close();
    std::vector<Pt> arrow = {{70, 88}, {88, 68}, {78, 68}, {78, 54}, {62, 54}, {62, 68}, {52, 68}};
    svg.Polygon(arrow, Outlined(svg.Vertical(Color::Hex("#a5ff7a"), Color::Hex("#36b34a")), kInk, 3));
    return svg;
}

Svg InterfaceArt::RestTimeIcon() {
    Svg svg(96, 96);
    IconPlate(svg, Color::Hex("#4653b8"));
    // A crescent moon over a clock: the earnings of the night away, for longer.
    Shapes::Halo(svg, 58, 36, 30, Color::Hex("#fff2a8"), 0.35);
    Path moon;
    moon.M(56, 12).A(26, 26, 0, true, 0, 84, 50).A(21, 21, 0, true, 1, 56, 12).Z();
    svg.Draw(moon, Outlined(svg.Vertical(Color::Hex("#fff3b0"), kGold), kInk, 3));
    Shapes::Sparkle(svg, 24, 22, 6, kWhite);
    Shapes::Sparkle(svg, 78, 74, 4, kWhite);
    svg.Circle(38, 62, 19, Fill(kInk, 0.5));
    svg.Circle(38, 60, 19, Outlined(svg.Vertical(kWhite, Color::Hex("#d6dcf0")), kInk, 3.5));
    // Steps of 3 out of 12 give the angles 0, 90, 180 and 270 degrees, so there are ticks at the
    // quarters alone. They run from radius 13 to 16, clear of the rim at 19.
    for (int i = 0; i < 12; i += 3) {
        double a = i * M_PI / 6;
        svg.Segment(38 + std::cos(a) * 13, 60 + std::sin(a) * 13, 38 + std::cos(a) * 16, 60 + std::sin(a) * 16, Line(kInk, 2.5));
    }
    // Both hands start at the centre (38, 60): the long one goes 12 straight up, the short one
    // about 9.8 to the right and slightly down. The dot drawn after them covers the joint.
    svg.Draw(Path().M(38, 60).L(38, 48).M(38, 60).L(47, 64), Line(kInk, 3.5));
    svg.Circle(38, 60, 2.5, Fill(kInk));
    return svg;
}

Svg InterfaceArt::Arrow(bool up) {
    Svg svg(64, 64);
    Color c = up ? Color::Hex("#52d65b") : Color::Hex("#e8474f");
    Color line = c.Mix(kInk, 0.75);
    std::vector<Pt> arrow = {{32, 4}, {60, 32}, {44, 32}, {44, 60}, {20, 60}, {20, 32}, {4, 32}};
    // Flipping the points, y to 64 - y, moves the tip from 4 to 60. The picture itself is not
    // turned, so the gradient stays light at the top in both directions.
    if (!up)
        for (Pt& p : arrow) p.y = 64 - p.y;
    svg.Polygon(arrow, Outlined(svg.Vertical(c.Lighter(0.45), c.Darker(0.15)), line, 3.5));
    // The highlight belongs to whatever part is on top: the head when pointing up, the shaft (x =
    // 20 to 44) when pointing down.
    if (up)
        svg.Polygon({{32, 11}, {50, 29}, {32, 24}, {14, 29}}, Fill(kWhite, 0.4));
    else
        svg.Rect(24, 8, 16, 20, 3, Fill(kWhite, 0.3));
    return svg;
}

Svg InterfaceArt::NoticeBadge() {
    Svg svg(32, 32);
    Color red = Color::Hex("#ff3b3b");
    // The white ring reaches 14 + 1.5 = 15.5 from the centre, half a unit inside the 32-unit
    // picture.
    svg.Circle(16, 16, 14, Outlined(svg.Radial({{0, red.Lighter(0.4)}, {1, red.Darker(0.15)}}, 0.4, 0.35, 0.65), kWhite, 3));
    svg.Ellipse(13, 10, 5, 3, Fill(kWhite, 0.6));
    return svg;
}

namespace {
// A gloved hand whose index fingertip sits at (36, 10) of the image in every pose: place that
// point on the target. Pressing shortens the finger as the hand leans in.
void DrawFinger(Svg& svg, bool pressed) {
    Color glove(255, 255, 255), shade = Color::Hex("#d6dcea"), line = Color::Hex("#262a3c");
    if (pressed) {
        // The rings are drawn before the group opens, so they lie behind the hand and do not lean
        // with it.
        svg.Circle(36, 12, 14, Line(Color::Hex("#ffe45c"), 4, 0.9));
        svg.Circle(36, 12, 24, Line(Color::Hex("#ffe45c"), 3, 0.5));
    }
    // One amount drives the whole press: the finger's length drops from 62 to 52 and the hand
    // moves up by the same 10, so the two keep overlapping by 12 units at the knuckle.
    const double press = pressed ? 10 : 0;
    // Turning about the fingertip itself leaves that point in place whatever the angle; another
    // pivot would shift the tip off its target.
    svg.Open(Svg::Rotate(-18, 36, 10));
    std::string fill = svg.Horizontal({{0, glove}, {0.7, glove}, {1, shade}});
    svg.Rect(25, 6, 22, 62 - press, 11, Outlined(fill, line, 4));  // index finger
    svg.Segment(41, 16, 41, 50 - press, Line(shade, 3));
    // This group lies inside the rotated one, so the hand slides along the leaning finger instead
    // of straight up the picture.
    svg.Open(Svg::Translate(0, -press));
    Path palm;  // palm with the folded fingers on top
    palm.M(25, 56).L(25, 92).C(25, 110, 40, 120, 60, 120).C(82, 120, 96, 108, 96, 88).L(96, 64).C(96, 56, 84, 54, 82, 62)
        .C(82, 52, 68, 50, 67, 60).C(67, 50, 52, 48, 50, 58).L(47, 56).Z();
    svg.Draw(palm, Outlined(fill, line, 4));
    svg.Draw(Path().M(67, 60).L(67, 74).M(82, 62).L(82, 76).M(50, 58).L(50, 70), Line(line, 3));
    Path thumb;
    thumb.M(25, 78).C(12, 74, 6, 90, 16, 97).C(26, 104, 44, 100, 52, 90);
    // The thumb's path is left open: the fill still closes it, but no stroke is drawn from its end
    // back to its start, so it blends into the palm.
    svg.Draw(thumb, Outlined(fill, line, 4));
    svg.Rect(44, 108, 46, 18, 6, Outlined(svg.Vertical(Color::Hex("#5a8ff0"), Color::Hex("#2f5bc0")), line, 4));  // cuff
    svg.Rect(50, 111, 34, 4, 2, Fill(kWhite, 0.4));
    // Two groups are open here, the shift and then the rotation. Both have to be closed before
    // returning, or the caller's own Close would end the wrong one.
    svg.Close();
    svg.Close();
}
}  // namespace

Svg InterfaceArt::Finger(bool pressed, bool upsideDown) {
    Svg svg(128, 128);
    // A half turn about the centre takes the tip from (36, 10) to (92, 118), so whoever places the
    // upside-down picture has to aim with that point.
    if (upsideDown) svg.Open(Svg::Rotate(180, 64, 64));
    DrawFinger(svg, pressed);
    if (upsideDown) svg.Close();
    return svg;
}

Svg InterfaceArt::FingerTap(bool upsideDown) {
    Svg svg(128, 128);
    if (upsideDown) svg.Open(Svg::Rotate(180, 64, 64));
    Color ripple = Color::Hex("#ffe45c");
    // These rings continue the two that DrawFinger adds when pressed: radii 14, 24, 34, 46 with
    // opacity falling from 0.9 through 0.5 and 0.35 to 0.2. They are centred near the corner, so
    // the picture's edges cut them off there. They sit inside the flip so that they turn with the
    // tip.
    svg.Circle(36, 12, 34, Line(ripple, 3, 0.35));
    svg.Circle(36, 12, 46, Line(ripple, 2, 0.2));
    DrawFinger(svg, true);
    if (upsideDown) svg.Close();
    return svg;
}

Svg InterfaceArt::TutorialMask() {
    Svg svg(720, 1280);
    // Opaque here: the scene draws it see-through, so one setting tunes how dark it is.
    svg.Rect(0, 0, 720, 1280, 0, Fill(svg.Radial({{0, Color::Hex("#23284a")}, {0.7, Color::Hex("#141833")}, {1, Color::Hex("#05060e")}}, 0.5, 0.5, 0.75)));
    return svg;
}

Svg InterfaceArt::CircleHighlight() {
    Svg svg(256, 256);
    Color c = Color::Hex("#fff3a0");
    // Strokes of 26, 14 and 6 on one radius add up to a glow that is strongest in the middle. The
    // widest reaches 112 + 13 = 125, inside the half size of 128. Nothing is filled, so what lies
    // under the ring stays visible.
    svg.Circle(128, 128, 112, Line(c, 26, 0.15));
    svg.Circle(128, 128, 112, Line(c, 14, 0.35));
    svg.Circle(128, 128, 112, Line(kWhite, 6));
    svg.Circle(128, 128, 98, Line(c, 3, 0.6));
    return svg;
}

Svg InterfaceArt::Lock() {
    Svg svg(64, 64);
    Color line = Color::Hex("#4a2c08");
    // The arc's ends are 24 apart, twice its radius, which makes a half circle on top of the two
    // legs. The legs run down to y = 30, below the body's upper edge at 28, so the body drawn
    // later hides their ends.
    svg.Draw(Path().M(20, 30).L(20, 20).A(12, 12, 0, false, true, 44, 20).L(44, 30), Line(line, 11));
    svg.Draw(Path().M(20, 30).L(20, 20).A(12, 12, 0, false, true, 44, 20).L(44, 30),
             Line(svg.Horizontal({{0, Color::Hex("#8d96a8")}, {0.35, Color::Hex("#eef2f8")}, {1, Color::Hex("#7a8396")}}), 5));
    svg.Rect(10, 28, 44, 32, 7, Outlined(svg.Vertical(kGold.Lighter(0.45), kGold.Darker(0.2)), line, 3.5));
    svg.Rect(14, 31, 36, 5, 2.5, Fill(kWhite, 0.45));
    svg.Circle(32, 42, 5, Fill(line));
    svg.Rect(30, 44, 4, 9, 2, Fill(line));
    return svg;
}

Svg InterfaceArt::Star() {
    Svg svg(64, 64);
    // The centre is 2 units below the picture's middle because a five-pointed star reaches further
    // up than down: 29 above against about 23.5 below, so it spans roughly y = 5 to 57.5.
    auto star = Shapes::Star(32, 34, 29, 13, 5);
    svg.Polygon(star, Outlined(svg.Radial({{0, kGold.Lighter(0.6)}, {0.6, kGold}, {1, kGold.Darker(0.2)}}, 0.45, 0.4, 0.6), kGoldLine, 3.5));
    svg.Polygon(Shapes::Star(30, 30, 12, 5, 5), Fill(kWhite, 0.45));
    return svg;
}

Svg InterfaceArt::TopBar() {
    Svg svg(720, 120);
    Color base = Color::Hex("#2c3a66");
    // The fill runs on to y = 112, under the gold band that starts at 104, so no seam can open
    // between them.
    svg.Rect(0, 0, 720, 112, 0, Fill(svg.Vertical({{0, base.Darker(0.25)}, {1, base.Lighter(0.1)}})));
    // This is the value of kGold written out, here and in BottomBar; changing kGold alone would
    // leave both bars as they are.
    svg.Rect(0, 104, 720, 10, 0, Fill(Color::Hex("#f6c443")));
    svg.Rect(0, 104, 720, 3, 0, Fill(kWhite, 0.5));
    svg.Rect(0, 114, 720, 6, 0, Fill(kInk, 0.5));
    Shapes::DiagonalStripes(svg, 0, 0, 720, 104, 60, 30, kWhite, 0.03);
    return svg;
}

Svg InterfaceArt::BottomBar() {
    Svg svg(720, 160);
    Color base = Color::Hex("#2c3a66");
    // The order of TopBar is turned around: shadow, gold and then the body from y = 16, so the
    // trimmed edge faces up. The stripes begin at 16 as well and leave the gold clear.
    svg.Rect(0, 0, 720, 6, 0, Fill(kInk, 0.5));
    svg.Rect(0, 6, 720, 10, 0, Fill(Color::Hex("#f6c443")));
    svg.Rect(0, 6, 720, 3, 0, Fill(kWhite, 0.5));
    svg.Rect(0, 16, 720, 144, 0, Fill(svg.Vertical({{0, base.Lighter(0.1)}, {1, base.Darker(0.3)}})));
    Shapes::DiagonalStripes(svg, 0, 16, 720, 144, 60, 30, kWhite, 0.03);
    return svg;
}

Svg InterfaceArt::GaugeBack() {
    Svg svg(400, 40);
    // The corner radius of 18 is half the height of 36, which makes the ends full half circles.
    svg.Rect(2, 2, 396, 36, 18, Outlined(Color::Hex("#1a1f33"), kInk, 3));
    svg.Rect(6, 6, 388, 12, 6, Fill(kInk, 0.6));
    return svg;
}

Svg InterfaceArt::GaugeFill() {
    // Mostly flat and light, so a colour ramp can tint it; it is stretched sideways by the fill.
    Svg svg(400, 40);
    Color c = Color::Hex("#7be05a");
    // The bar shares the 400 by 40 size of GaugeBack and is inset 3 units from its trough on each
    // side, so the two line up when drawn at the same place and size.
    svg.Rect(5, 5, 390, 30, 15, Fill(svg.Vertical({{0, c.Lighter(0.45)}, {0.5, c}, {1, c.Darker(0.2)}})));
    svg.Rect(14, 8, 372, 9, 4.5, Fill(kWhite, 0.5));
    return svg;
}

Svg InterfaceArt::LevelBadge() {
    Svg svg(64, 64);
    // A rosette: gold scalloped rim around a deep blue face for a number.
    auto rim = Shapes::Star(32, 32, 30, 26, 12, -90);
    // The rim's inner radius of 26 is close to the outer 30, so its 12 points come out as shallow
    // scallops rather than spikes.
    svg.Polygon(rim, Outlined(svg.Radial({{0, kGold.Lighter(0.4)}, {1, kGold.Darker(0.2)}}, 0.4, 0.35, 0.7), kGoldLine, 2.5));
    svg.Circle(32, 32, 21, Outlined(svg.Vertical(Color::Hex("#3f6fd8"), Color::Hex("#22378a")), kGoldLine, 2.5));
    svg.Draw(Path().M(17, 28).A(16, 16, 0, false, true, 32, 14), Line(kWhite, 3, 0.45));
    return svg;
}

}  // namespace artgen
