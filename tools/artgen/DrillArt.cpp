/*
 * Draws the drill of a given level as a 256 × 256 SVG. LookFor splits the level into a family and
 * a step within it and derives the palette; Make paints the light behind the drill, opens a scaled
 * group and hands over to the one function that draws that family. Later shapes cover earlier
 * ones, so the order of calls decides what lies in front, and many joins are hidden by drawing the
 * covering part afterwards. Details are switched on by step thresholds and mostly accumulate, so a
 * higher step looks richer. Each Open on the SVG needs its Close, or the transform would reach
 * later shapes.
 */
#include "tools/artgen/DrillArt.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Shapes.h"

namespace artgen {
namespace {

const Color kWhite(255, 255, 255);
// Colours read through Hex are set up at run time, so a static initialiser in another source file
// must not count on them being ready.
const Color kSteel = Color::Hex("#b4bfcc");
const Color kGold = Color::Hex("#f6c443");
const Color kInk = Color::Hex("#1c1630");

// One colour per unit of the level, the same in every family.
constexpr double kHues[DrillArt::kFamilySize] = {2, 24, 46, 85, 135, 170, 198, 224, 268, 312};

// Position and palette of one level, filled once by LookFor and then only read by the drawing
// functions.
struct Look {
    int family = 0;  // 0..5
    int step = 0;    // 0..9: the units of the level
    double hue = 0;
    Color main, light, dark, line, glow, gem;
    Color metal;  // the bit's steel, tinted a little towards the main colour
};

// Expects a level from 1 to 60, because family and step index the tables unchecked; Make clamps
// beforehand. Subtracting 1 keeps level 10 as the last of the first family. Level 37 gives family
// 3 and step 6, hence hue 198 with saturation 0.85 and lightness 0.56.
Look LookFor(int level) {
    struct Tone {
        double saturation, lightness;
    };
    constexpr Tone tones[6] = {{0.55, 0.5}, {0.75, 0.5}, {0.58, 0.47}, {0.85, 0.56}, {0.78, 0.62}, {0.88, 0.58}};
    Look k;
    k.family = (level - 1) / DrillArt::kFamilySize;
    k.step = (level - 1) % DrillArt::kFamilySize;
    k.hue = kHues[k.step];
    const Tone& t = tones[k.family];
    k.main = Color::Hsl(k.hue, t.saturation, t.lightness);
    k.light = k.main.Lighter(0.45);
    k.dark = k.main.Darker(0.35);
    // Mostly ink with a trace of the main colour, so outlines are dark but still match the drill.
    k.line = k.main.Mix(kInk, 0.78);
    k.glow = Color::Hsl(k.hue, 1.0, 0.68);
    // A nearly opposite hue makes the gem stand out. The sum may pass 360, which Hsl wraps: 312 +
    // 170 becomes 122.
    k.gem = Color::Hsl(k.hue + 170, 0.85, 0.58);
    k.metal = kSteel.Mix(k.main, 0.12);
    return k;
}

// --- bits -------------------------------------------------------------------------------

// A twist bit: straight flanks, a pointed tip and diagonal flutes.
void TwistBit(Svg& svg, const Look& k, double cx, double top, double tipStart, double bottom, double half) {
    // Half the bit's width at height y: constant down to tipStart, then shrinking evenly to 0 at
    // the bottom. For the hand drill, with half 23 and a tip from 204 to 248, w(226) is 11.5.
    // tipStart must lie above bottom.
    auto w = [=](double y) {
        if (y <= tipStart) return half;
        return std::max(0.0, half * (bottom - y) / (bottom - tipStart));
    };
    std::vector<Pt> outline = {{cx - half, top}, {cx + half, top}, {cx + half, tipStart}, {cx, bottom}, {cx - half, tipStart}};
    svg.Polygon(outline, Outlined(Shapes::Cylinder(svg, k.metal), k.line, 4.5));
    double slant = half * 1.3, pitch = half * 1.35, t = pitch * 0.45;
    // The loop ends before a flute's lowest corner would come within 6 of the tip. The hand drill
    // gets two flutes, at 141 and about 172, and the slimmer bit of the power drill three.
    for (double y0 = top + 3; y0 + slant + t < bottom - 6; y0 += pitch) {
        // The corners take their x from w at their own height, so a flute that reaches into the
        // tip narrows with it and stays inside the silhouette.
        std::vector<Pt> flute = {{cx - w(y0), y0}, {cx + w(y0 + slant), y0 + slant},
                                 {cx + w(y0 + slant + t), y0 + slant + t}, {cx - w(y0 + t), y0 + t}};
        svg.Polygon(flute, Fill(k.metal.Mix(k.line, 0.55), 0.9));
        svg.Segment(cx - w(y0 + t) + 2, y0 + t + 1, cx + w(y0 + slant + t) - 2, y0 + slant + t + 1,
                    Line(kWhite, 2, 0.55));
    }
    // The outline is stroked again because the flutes run to the edge and cover the inner half of
    // the first stroke.
    svg.Polygon(outline, Line(k.line, 4.5));
    svg.Segment(cx - half * 0.45, top + 4, cx - half * 0.45, tipStart, Line(kWhite, 2.5, 0.45));
}

// An auger: a cone of slanted flights around a dark core.
void Auger(Svg& svg, const Look& k, double cx, double top, double bottom, double half) {
    // Half the cone's width at height y, falling from half at the top to 0 at the bottom; max
    // guards against a negative width below the tip.
    auto w = [=](double y) { return std::max(0.0, half * (bottom - y) / (bottom - top)); };
    svg.Polygon({{cx - half, top}, {cx + half, top}, {cx, bottom}}, Outlined(k.metal.Mix(k.line, 0.6).Text(), k.line, 4.5));
    // The core stops 14 above the tip, where the cone is about as narrow as the core itself: 48 *
    // 14 / 110 is roughly 6 against 7.
    svg.Rect(cx - 7, top, 14, bottom - top - 14, 3, Fill(Shapes::Cylinder(svg, k.metal.Darker(0.25))));
    // A flight is 9 thick and the next begins 19 lower, so the dark core shows in between. From
    // 138 to 248 the loop draws five flights, starting at 140 and ending with the one at 216.
    double pitch = 19, rise = 12, t = 9;
    for (double y0 = top + 2; y0 + rise + t < bottom - 4; y0 += pitch) {
        std::vector<Pt> flight = {{cx - w(y0), y0}, {cx + w(y0 + rise), y0 + rise}, {cx + w(y0 + rise + t), y0 + rise + t},
                                  {cx - w(y0 + t), y0 + t}};
        svg.Polygon(flight, Outlined(svg.Vertical(k.metal.Lighter(0.5), k.metal.Darker(0.1)), k.line, 3));
    }
    svg.Polygon({{cx - half, top}, {cx + half, top}, {cx, bottom}}, Line(k.line, 4.5));
}

// A long faceted crystal point.
void CrystalSpike(Svg& svg, const Look& k, double cx, double top, double mid, double bottom, double half) {
    Color c = k.main;
    std::vector<Pt> outline = {{cx - half * 0.7, top}, {cx + half * 0.7, top}, {cx + half, mid}, {cx, bottom}, {cx - half, mid}};
    // The full shape is filled first so that the background cannot shine through the thin seams
    // between the three facets. The facets share their corners, so a moved corner has to move in
    // its neighbour too.
    svg.Polygon(outline, Fill(c));
    svg.Polygon({{cx - half * 0.7, top}, {cx - half * 0.2, top}, {cx - half * 0.35, mid}, {cx, bottom}, {cx - half, mid}},
                Fill(c.Lighter(0.5)));
    svg.Polygon({{cx + half * 0.7, top}, {cx + half * 0.25, top}, {cx + half * 0.35, mid}, {cx, bottom}, {cx + half, mid}},
                Fill(c.Darker(0.3)));
    svg.Polygon({{cx - half * 0.2, top}, {cx + half * 0.25, top}, {cx + half * 0.35, mid}, {cx, bottom}, {cx - half * 0.35, mid}},
                Fill(svg.Vertical({{0, c.Lighter(0.2)}, {1, c.Lighter(0.6)}})));
    svg.Polygon(outline, Line(k.line, 4.5));
    svg.Segment(cx - half * 0.62, mid - 2, cx - half * 0.12, bottom - 24, Line(kWhite, 2.5, 0.7));
}

// A light beam that ends in a bright spark.
void Beam(Svg& svg, const Look& k, double cx, double top, double bottom, double half) {
    // Opacity runs from 0 through 0.75 back to 0 across the width, which gives the beam soft sides
    // without an outline. The narrow bright core goes on top, and the spark last, to hide the
    // blunt lower ends.
    svg.Polygon({{cx - half, top}, {cx + half, top}, {cx + half * 0.35, bottom}, {cx - half * 0.35, bottom}},
                Fill(svg.Horizontal({{0, k.glow, 0}, {0.5, k.glow, 0.75}, {1, k.glow, 0}})));
    svg.Polygon({{cx - half * 0.32, top}, {cx + half * 0.32, top}, {cx + 2, bottom}, {cx - 2, bottom}},
                Fill(svg.Vertical({{0, kWhite}, {1, k.glow.Lighter(0.5)}})));
    Shapes::Halo(svg, cx, bottom - 4, half * 1.3, k.glow, 0.9);
    svg.Polygon(Shapes::Star(cx, bottom - 4, 13, 4, 4, -90), Fill(kWhite));
}

// A cone of light wound with a spiral.
void LightCone(Svg& svg, const Look& k, double cx, double top, double bottom, double half) {
    auto w = [=](double y) { return std::max(0.0, half * (bottom - y) / (bottom - top)); };
    svg.Polygon({{cx - half, top}, {cx + half, top}, {cx, bottom}},
                Outlined(svg.Horizontal({{0, k.main.Darker(0.2)}, {0.35, k.glow.Lighter(0.6)}, {1, k.main.Darker(0.45)}}),
                         k.line, 4));
    double pitch = 22, rise = 16, t = 7;
    // Same scheme as the flights of Auger, but the bands are translucent white without outlines,
    // so the cone's shading shows through.
    for (double y0 = top + 4; y0 + rise + t < bottom - 4; y0 += pitch) {
        svg.Polygon({{cx - w(y0), y0}, {cx + w(y0 + rise), y0 + rise}, {cx + w(y0 + rise + t), y0 + rise + t},
                     {cx - w(y0 + t), y0 + t}},
                    Fill(kWhite, 0.75));
    }
    Shapes::Halo(svg, cx, bottom - 6, 20, k.glow, 0.9);
    svg.Polygon(Shapes::Star(cx, bottom - 6, 12, 3.5, 4), Fill(kWhite));
}

// Energy rings around a bit, more with higher levels.
void GlowRings(Svg& svg, const Look& k, double cx, double y, double rx, int count, double gap) {
    // Each ring is 22 percent of rx smaller than the one above: 1, 0.78, 0.56 and 0.34 for four
    // rings. Callers pass step - 5, so 1 to 4; a sixth ring would get a negative radius. The wide
    // faint stroke under the narrow bright one makes the glow.
    for (int i = 0; i < count; ++i) {
        double yy = y + i * gap;
        double r = rx * (1.0 - i * 0.22);
        svg.Ellipse(cx, yy, r, r * 0.3, Line(k.glow, 9, 0.3));
        svg.Ellipse(cx, yy, r, r * 0.3, Line(k.glow.Lighter(0.55), 3.5, 0.95));
    }
}

void Sparkles(Svg& svg, const Look& k, const std::vector<Pt>& at, double r) {
    for (const Pt& p : at) Shapes::Sparkle(svg, p.x, p.y, r, k.glow);
}

// --- families -----------------------------------------------------------------------------

void HandDrill(Svg& svg, const Look& k) {
    // The families share one scale of steps: 1 adds a band or highlight, 2 rivets or moons, 4 a
    // larger attachment, 6 the glow rings and more rivets or moons, 7 gold and 9 sparkles. Keep a
    // new detail on this scale so that the families stay comparable.
    const int s = k.step;
    // Shaft and bit first, the handle and collar lie on top.
    TwistBit(svg, k, 128, 138, 204, 248, 23);
    // The shaft runs from 50 to 106, reaching under both the handle, which ends at 56, and the
    // collar, which starts at 94, so neither end shows.
    svg.Rect(116, 50, 24, 56, 4, Outlined(Shapes::Cylinder(svg, s >= 7 ? kGold : k.metal), k.line, 4));
    // T-handle of painted wood.
    svg.Rect(42, 20, 172, 36, 18, Outlined(Shapes::Panel(svg, k.main), k.line, 5));
    svg.Segment(66, 34, 108, 34, Line(k.dark, 2.5, 0.6));
    svg.Segment(146, 44, 190, 44, Line(k.dark, 2.5, 0.6));
    svg.Rect(58, 25, 140, 7, 3.5, Fill(kWhite, 0.4));
    if (s >= 3) {  // leather grip wraps
        for (double x : {62.0, 75.0, 171.0, 184.0}) svg.Rect(x, 21, 9, 34, 2, Outlined(k.dark.Darker(0.3), k.line, 2));
    }
    if (s >= 4) {  // brass end knobs
        // The knobs are centred almost on the handle's ends at 42 and 214 and cover its rounded
        // corners.
        for (double x : {40.0, 216.0}) {
            svg.Circle(x, 38, 19, Outlined(svg.Radial({{0, kGold.Lighter(0.6)}, {1, kGold.Darker(0.3)}}, 0.35, 0.35, 0.7),
                                           k.line, 4.5));
            svg.Circle(x - 6, 31, 5, Fill(kWhite, 0.8));
        }
    }
    if (s >= 2) {
        std::vector<double> xs = {100, 156};
        // Four rivets replace the pair rather than joining it, which keeps the spacing symmetrical
        // about 128.
        if (s >= 6) xs = {92, 110, 146, 164};
        for (double x : xs) Shapes::Rivet(svg, x, 38, 5, kSteel, k.line);
    }
    // Collar that holds the bit.
    svg.Rect(92, 94, 72, 50, 12, Outlined(Shapes::Cylinder(svg, k.main), s >= 7 ? kGold.Darker(0.35) : k.line, 5));
    if (s >= 1) {
        svg.Rect(92, 105, 72, 8, 0, Fill(k.light.Lighter(0.3)));
        if (s >= 5) svg.Rect(92, 126, 72, 8, 0, Fill(k.light.Lighter(0.3)));
    }
    if (s >= 5) Shapes::Gem(svg, 128, 119, 11, k.gem, k.line);
    if (s >= 6) GlowRings(svg, k, 128, 168, 36, s - 5, 16);
    if (s >= 9) Sparkles(svg, k, {{44, 86}, {208, 82}, {80, 186}}, 12);
}

void PowerDrill(Svg& svg, const Look& k) {
    const int s = k.step;
    TwistBit(svg, k, 128, 160, 212, 248, 14);
    // Chuck: a dark cone with grip ridges.
    svg.Polygon({{96, 126}, {160, 126}, {148, 166}, {108, 166}},
                Outlined(Shapes::Cylinder(svg, s >= 7 ? kGold : Color::Hex("#4a4f5c")), k.line, 4.5));
    for (double x : {110.0, 122.0, 134.0, 146.0}) svg.Segment(x, 132, x + (x - 128) * 0.12, 160, Line(k.line, 2.5, 0.7));
    if (s >= 4) {  // side handle
        svg.Rect(26, 74, 54, 22, 11, Outlined(Shapes::Panel(svg, Color::Hex("#3b3f4a")), k.line, 4.5));
        svg.Rect(30, 78, 40, 5, 2.5, Fill(kWhite, 0.3));
    }
    // Motor housing.
    Path body;
    // The arc spans 76 to 180, exactly twice its radius of 52, so it is a half circle with its top
    // at 18. Change the width and the radius together, or the dome loses that shape.
    body.M(76, 70).A(52, 52, 0, false, true, 180, 70).L(180, 120).Q(180, 134, 166, 134).L(90, 134).Q(76, 134, 76, 120).Z();
    svg.Draw(body, Outlined(Shapes::Cylinder(svg, k.main), k.line, 5));
    // Vents.
    for (double x : {108.0, 122.0, 136.0, 150.0}) svg.Rect(x - 3, 30, 6, 22, 3, Fill(k.line, 0.75));
    // Rubber grip panel.
    svg.Rect(84, 84, 88, 34, 8, Outlined(Shapes::Panel(svg, Color::Hex("#343844")), k.line, 3));
    svg.Rect(90, 88, 64, 5, 2.5, Fill(kWhite, 0.25));
    if (s >= 1) {
        svg.Rect(78, 60, 100, 8, 0, Fill(k.light.Lighter(0.35)));
        if (s >= 5) svg.Rect(78, 70, 100, 4, 0, Fill(k.light.Lighter(0.35)));
    }
    if (s >= 2) {
        std::vector<Pt> at = {{88, 126}, {168, 126}};
        if (s >= 6) at.insert(at.end(), {{90, 52}, {166, 52}});
        for (const Pt& p : at) Shapes::Rivet(svg, p.x, p.y, 4, kSteel, k.line);
    }
    if (s >= 3) {
        int n = std::min(3, s - 2);
        // The offsets add up to a row centred on 128: one light at 128, two at 119 and 137, three
        // at 110, 128 and 146.
        for (int i = 0; i < n; ++i) Shapes::Light(svg, 110 + i * 18 - (n - 1) * 9 + 18, 101, 4.5, k.glow);
    }
    // The gem sits on the middle one of the three lights and covers it, leaving one light on
    // either side.
    if (s >= 5) Shapes::Gem(svg, 128, 101, 9, k.gem, k.line);
    svg.Draw(Path().M(92, 46).A(40, 40, 0, false, true, 120, 24), Line(kWhite, 5, 0.55));
    if (s >= 6) GlowRings(svg, k, 128, 186, 30, s - 5, 15);
    if (s >= 9) Sparkles(svg, k, {{50, 36}, {210, 60}, {76, 190}}, 12);
}

void IndustrialRig(Svg& svg, const Look& k) {
    const int s = k.step;
    Auger(svg, k, 128, 138, 248, 48);
    if (s >= 4) {  // stabiliser legs
        // The factor side mirrors the leg about x = 128. Legs start at 108, behind the housing
        // that is drawn later and reaches down to 122, so their upper ends are hidden.
        for (double side : {-1.0, 1.0}) {
            double x0 = 128 + side * 60, x1 = 128 + side * 86;
            svg.Polygon({{x0 - 7, 108}, {x0 + 7, 108}, {x1 + 6, 176}, {x1 - 6, 176}}, Outlined(Shapes::Cylinder(svg, k.metal), k.line, 4));
            svg.Rect(x1 - 14, 172, 28, 10, 4, Outlined(Color::Hex("#3d424e"), k.line, 3.5));
        }
    }
    // Gearbox.
    svg.Polygon({{84, 112}, {172, 112}, {160, 142}, {96, 142}}, Outlined(Shapes::Cylinder(svg, Color::Hex("#5b6270")), k.line, 4.5));
    // Exhaust stacks.
    for (double x : {74.0, 182.0}) {
        // The stacks reach down to 46 while the housing starts at 32, so the box drawn next covers
        // their feet.
        svg.Rect(x - 9, 10, 18, 36, 3, Outlined(Shapes::Cylinder(svg, k.metal), k.line, 4));
        svg.Rect(x - 12, 8, 24, 8, 3, Outlined(k.metal.Darker(0.3), k.line, 3.5));
    }
    // Housing: a box with bevelled corners.
    std::vector<Pt> box = {{56, 32}, {200, 32}, {214, 46}, {214, 108}, {200, 122}, {56, 122}, {42, 108}, {42, 46}};
    svg.Polygon(box, Outlined(Shapes::Panel(svg, k.main), k.line, 5));
    svg.Rect(56, 40, 144, 8, 4, Fill(kWhite, 0.35));
    svg.Segment(128, 50, 128, 92, Line(k.dark, 3, 0.8));
    if (s >= 1) {  // hazard band
        svg.Rect(44, 94, 168, 20, 0, Fill(Color::Hex("#ffd23f")));
        Shapes::DiagonalStripes(svg, 44, 94, 168, 20, 24, 14, Color::Hex("#2b2b33"));
        svg.Rect(44, 94, 168, 20, 0, Line(k.line, 3));
    }
    if (s >= 2) {
        int n = s >= 6 ? 4 : 2;
        // With two rivets both sit at height 72, one on each side. With four, i % 2 picks the side
        // and the whole-number i / 2 picks the row, giving heights 60 and 82.
        for (int i = 0; i < n; ++i) {
            double y = n == 2 ? 72 : 60 + (i / 2) * 22;
            double x = i % 2 ? 200 : 56;
            Shapes::Rivet(svg, x, y, 4.5, kSteel, k.line);
        }
    }
    if (s >= 3) {  // beacons on the roof
        int n = std::min(3, s - 2);
        for (int i = 0; i < n; ++i) {
            // Dividing by 2.0 keeps the half step that centres an even count: two beacons stand at
            // 115 and 141.
            double x = 128 + (i - (n - 1) / 2.0) * 26;
            svg.Rect(x - 9, 22, 18, 10, 2, Outlined(Color::Hex("#50566a"), k.line, 3));
            Shapes::Light(svg, x, 20, 7, k.glow);
        }
    }
    if (s >= 5) {  // core window
        svg.Rect(100, 54, 56, 32, 8, Outlined(Color::Hex("#232838"), k.line, 3.5));
        Shapes::Gem(svg, 128, 70, 11, k.gem, k.line);
    }
    // The gold line is 3 wide on top of the dark outline of 5, so a dark rim remains on both sides
    // of it.
    if (s >= 7) svg.Polygon(box, Line(kGold, 3));
    if (s >= 6) GlowRings(svg, k, 128, 168, 50, s - 5, 18);
    if (s >= 9) Sparkles(svg, k, {{28, 24}, {230, 20}, {36, 196}}, 12);
}

void LaserBorer(Svg& svg, const Look& k) {
    const int s = k.step;
    Beam(svg, k, 128, 160, 246, 22);
    if (s >= 4) {  // emitter pods
        for (double side : {-1.0, 1.0}) {
            double x = 128 + side * 74;
            svg.Polygon({{128 + side * 40, 88}, {x + side * 14, 96}, {x + side * 10, 128}, {128 + side * 40, 118}},
                        Outlined(Shapes::Panel(svg, k.main.Lighter(0.25)), k.line, 4));
            Shapes::Light(svg, x + side * 8, 128, 5, k.glow);
        }
    }
    // The fixed point is the middle of the nozzle's mouth at y = 166, so stretching the head
    // leaves the mouth in place over the beam, which starts at 160. Beam, pods, rings and sparkles
    // stay outside this group and keep their plain coordinates.
    svg.Open(Svg::ScaleAbout(1.12, 1.08, 128, 166));
    // Nozzle.
    svg.Polygon({{94, 124}, {162, 124}, {142, 166}, {114, 166}}, Outlined(Shapes::Cylinder(svg, Color::Hex("#d9dfe8")), k.line, 4.5));
    svg.Rect(110, 158, 36, 8, 3, Fill(k.glow));
    // Shell.
    Path shell;
    shell.M(66, 96).C(66, 46, 92, 20, 128, 20).C(164, 20, 190, 46, 190, 96).Q(190, 130, 156, 132).L(100, 132).Q(66, 130, 66, 96).Z();
    svg.Draw(shell, Outlined(svg.Radial({{0, k.main.Lighter(0.55)}, {0.6, k.main}, {1, k.main.Darker(0.35)}}, 0.38, 0.3, 0.75),
                             k.line, 5));
    svg.Draw(Path().M(82, 68).C(88, 44, 104, 32, 124, 29), Line(kWhite, 6, 0.6));
    if (s >= 1) {
        svg.Draw(Path().M(70, 108).Q(128, 122, 186, 108), Line(k.light.Lighter(0.4), 4));
        if (s >= 5) svg.Draw(Path().M(72, 118).Q(128, 132, 184, 118), Line(k.light.Lighter(0.4), 3));
    }
    // Lens.
    Shapes::Halo(svg, 128, 78, 46, k.glow, 0.7);
    svg.Circle(128, 78, 28, Outlined(Color::Hex("#20263a"), k.line, 4));
    svg.Circle(128, 78, 20, Fill(svg.Radial({{0, kWhite}, {0.4, k.glow.Lighter(0.4)}, {1, k.glow.Darker(0.2)}}, 0.5, 0.5, 0.5)));
    svg.Circle(120, 70, 5, Fill(kWhite, 0.9));
    if (s >= 2) {
        int n = s >= 6 ? 6 : 4;
        for (int i = 0; i < n; ++i) {
            // Spreads the rivets evenly on an arc over the lens, from 27 to 153 degrees with both
            // ends used; four of them fall at 27, 69, 111 and 153. The divisor n - 1 needs at
            // least two rivets.
            double a = M_PI * (0.15 + 0.7 * i / (n - 1));
            Shapes::Rivet(svg, 128 - std::cos(a) * 38, 78 - std::sin(a) * 38 + 6, 3.5, kSteel, k.line);
        }
    }
    if (s >= 3) {
        int n = std::min(3, s - 2);
        for (int i = 0; i < n; ++i) Shapes::Light(svg, 128 + (i - (n - 1) / 2.0) * 20, 120, 4, k.glow);
    }
    if (s >= 5) Shapes::Gem(svg, 128, 36, 9, k.gem, k.line);
    if (s >= 7) svg.Draw(shell, Line(kGold, 3));
    svg.Close();
    if (s >= 6) GlowRings(svg, k, 128, 186, 34, s - 5, 16);
    if (s >= 9) Sparkles(svg, k, {{40, 40}, {216, 36}, {64, 196}}, 12);
}

void CrystalDrill(Svg& svg, const Look& k) {
    const int s = k.step;
    CrystalSpike(svg, k, 128, 126, 170, 250, 32);
    if (s >= 4) {  // side shards
        for (double side : {-1.0, 1.0}) {
            double cx = 128 + side * 70;
            // The shard turns about its own middle, as 104 lies halfway between 70 and 138, and
            // the sign of side makes the pair mirror images.
            svg.Open(Svg::Rotate(side * 28, cx, 104));
            svg.Polygon({{cx, 70}, {cx + 12, 96}, {cx, 138}, {cx - 12, 96}}, Outlined(k.main.Lighter(0.2), k.line, 4));
            svg.Polygon({{cx, 70}, {cx - 12, 96}, {cx, 138}}, Fill(k.main.Lighter(0.6)));
            // Stroked again because the light half was filled over part of the first outline.
            svg.Polygon({{cx, 70}, {cx + 12, 96}, {cx, 138}, {cx - 12, 96}}, Line(k.line, 4));
            svg.Close();
        }
    }
    // Scaling about y = 126 keeps the lower edge of the crown band at the top of the spike, so the
    // two still meet.
    svg.Open(Svg::ScaleAbout(1.14, 1.07, 128, 126));
    // Faceted body: a hexagonal gem seen from the side.
    std::vector<Pt> body = {{128, 30}, {180, 52}, {180, 112}, {128, 134}, {76, 112}, {76, 52}};
    // The facets below meet at the corners of an inner rectangle, 104..152 by 62..100, and
    // together fill the hexagon. The plain fill beneath them hides seams; a changed corner must be
    // changed in each facet that uses it.
    svg.Polygon(body, Fill(k.main));
    svg.Polygon({{128, 30}, {76, 52}, {76, 112}, {104, 100}, {104, 62}}, Fill(k.main.Lighter(0.45)));
    svg.Polygon({{128, 30}, {180, 52}, {152, 62}, {104, 62}}, Fill(k.main.Lighter(0.7)));
    svg.Polygon({{180, 52}, {180, 112}, {152, 100}, {152, 62}}, Fill(k.main.Darker(0.28)));
    svg.Polygon({{76, 112}, {128, 134}, {180, 112}, {152, 100}, {104, 100}}, Fill(k.main.Darker(0.12)));
    svg.Polygon({{104, 62}, {152, 62}, {152, 100}, {104, 100}}, Fill(svg.Vertical(k.main.Lighter(0.3), k.main)));
    svg.Polygon(body, Line(k.line, 5));
    if (s >= 7) svg.Polygon(body, Line(kGold, 3));
    if (s >= 1) {
        svg.Segment(108, 68, 118, 94, Line(kWhite, 4, 0.7));
        if (s >= 5) svg.Segment(82, 60, 90, 100, Line(kWhite, 3, 0.6));
    }
    // Gold crown band holding the crystal.
    svg.Polygon({{70, 104}, {186, 104}, {180, 126}, {76, 126}}, Outlined(svg.Vertical(kGold.Lighter(0.4), kGold.Darker(0.3)), k.line, 4.5));
    if (s >= 2) {
        int n = s >= 6 ? 5 : 3;
        // The row is centred on 128; five rivets span 84 to 172 and still fit on the band.
        for (int i = 0; i < n; ++i) Shapes::Rivet(svg, 128 + (i - (n - 1) / 2.0) * 22, 115, 4, kGold, k.line);
    }
    if (s >= 3) {
        int n = std::min(3, s - 2);
        const Pt at[3] = {{118, 50}, {160, 82}, {92, 86}};
        for (int i = 0; i < n; ++i) Shapes::Sparkle(svg, at[i].x, at[i].y, 8, kWhite);
    }
    if (s >= 5) {  // gem on a crown prong
        svg.Polygon({{117, 30}, {128, 13}, {139, 30}}, Outlined(kGold, k.line, 3.5));
        Shapes::Gem(svg, 128, 22, 8, k.gem, k.line);
    }
    svg.Close();
    if (s >= 6) GlowRings(svg, k, 128, 168, 42, s - 5, 18);
    if (s >= 9) Sparkles(svg, k, {{40, 30}, {214, 28}, {54, 196}}, 12);
}

void CosmicDrill(Svg& svg, const Look& k) {
    const int s = k.step;
    const Color night = Color::Hex("#120c2e");
    LightCone(svg, k, 128, 124, 250, 34);
    // Back half of the ring behind the orb.
    svg.Open(Svg::Rotate(-14, 128, 80));
    // The ring is drawn in two halves so that it passes round the orb: this upper arc before the
    // orb, the lower one after it. Both need the same rotation, centre and radii to meet at their
    // ends, and the span of 196 is twice the radius of 98, which makes each a half ellipse.
    svg.Draw(Path().M(30, 80).A(98, 26, 0, false, true, 226, 80), Line(k.main.Darker(0.2), 9));
    svg.Close();
    if (s >= 4) {  // wings of light
        for (double side : {-1.0, 1.0}) {
            double x = 128 + side * 46;
            Path wing;
            wing.M(x, 66).C(x + side * 26, 30, x + side * 66, 26, x + side * 80, 40).C(x + side * 64, 48, x + side * 56, 58, x + side * 70, 66)
                .C(x + side * 52, 72, x + side * 44, 80, x + side * 54, 90).C(x + side * 34, 96, x + side * 16, 98, x, 94).Z();
            // The gradient runs from left to right for either wing, so the opacities are swapped
            // by side to keep the strong end at the orb and the faint one at the tip.
            svg.Draw(wing, Outlined(svg.Horizontal({{0, k.glow.Lighter(0.3), side > 0 ? 0.95 : 0.25}, {1, k.glow.Lighter(0.3), side > 0 ? 0.25 : 0.95}}),
                                    k.glow.Lighter(0.6), 2.5));
            svg.Draw(Path().M(x + side * 8, 72).Q(x + side * 36, 50, x + side * 66, 42), Line(kWhite, 2, 0.7));
        }
    }
    // The orb.
    Shapes::Halo(svg, 128, 80, 78, k.glow, 0.55);
    svg.Circle(128, 80, 52, Outlined(svg.Radial({{0, k.main.Lighter(0.25)}, {0.55, k.main.Mix(night, 0.5)}, {1, k.main.Mix(night, 0.85)}}, 0.4, 0.4, 0.65),
                                     k.line, 5));
    const Pt stars[] = {{108, 60}, {150, 66}, {120, 104}, {148, 96}, {98, 84}, {136, 48}, {160, 84}, {112, 46}};
    // Three stars up to step 2, four at step 3 and eight from step 7 on. The cap of 5 keeps the
    // count within the array of eight, and taking them in order means a higher level keeps the
    // stars of the lower ones.
    int starCount = 3 + (s >= 3 ? std::min(5, s - 2) : 0);
    for (int i = 0; i < starCount; ++i) svg.Circle(stars[i].x, stars[i].y, i % 3 == 0 ? 2.6 : 1.8, Fill(kWhite, 0.9));
    svg.Draw(Path().M(92, 64).A(40, 40, 0, false, true, 118, 36), Line(kWhite, 4, 0.45));
    if (s >= 5) {
        Shapes::Halo(svg, 128, 80, 24, k.glow.Lighter(0.4), 0.95);
        svg.Polygon(Shapes::Star(128, 80, 14, 5, 4), Fill(kWhite));
    }
    // Front half of the ring.
    svg.Open(Svg::Rotate(-14, 128, 80));
    // The dark stroke of 15 under the bright one of 9 leaves a rim of 3 on both sides, which sets
    // the front of the ring off from the orb.
    svg.Draw(Path().M(30, 80).A(98, 26, 0, false, false, 226, 80), Line(k.line, 15));
    svg.Draw(Path().M(30, 80).A(98, 26, 0, false, false, 226, 80),
             Line(svg.Horizontal({{0, k.glow}, {0.5, k.glow.Lighter(0.6)}, {1, k.glow}}), 9));
    if (s >= 1) svg.Draw(Path().M(40, 88).A(90, 20, 0, false, false, 216, 88), Line(kWhite, 2.5, 0.75));
    if (s >= 7) svg.Draw(Path().M(16, 80).A(112, 34, 0, false, false, 240, 80), Line(kGold, 4, 0.9));
    svg.Close();
    if (s >= 2) {  // moons
        const Pt moons[] = {{38, 48}, {220, 112}, {52, 130}, {206, 36}};
        int n = s >= 6 ? 4 : 2;
        for (int i = 0; i < n; ++i) {
            svg.Circle(moons[i].x, moons[i].y, 8, Outlined(svg.Radial({{0, k.light.Lighter(0.5)}, {1, k.main}}, 0.35, 0.35, 0.7), k.line, 3));
        }
    }
    if (s >= 6) GlowRings(svg, k, 128, 176, 36, s - 5, 16);
    if (s >= 9) Sparkles(svg, k, {{26, 196}, {230, 170}, {128, 10}}, 13);
}

}  // namespace

Svg DrillArt::Make(int level) {
    // Out-of-range levels are drawn as the nearest valid one, 0 as 1 and 75 as 60, which also
    // keeps the table lookups in LookFor within bounds.
    level = std::clamp(level, 1, kLevels);
    Look k = LookFor(level);
    Svg svg(256, 256);
    // Aura behind the higher levels of each family and behind every cosmic drill.
    if (k.step >= 8 || k.family == 5) {
        // The cosmic family brightens from 0.28 at step 0 to 0.64 at step 9; the others use a
        // fixed 0.4.
        double strength = k.family == 5 ? 0.28 + 0.04 * k.step : 0.4;
        Shapes::Halo(svg, 128, 112, 118, k.glow, strength);
    }
    // Only the last two levels of the three upper families get rays: 39, 40, 49, 50, 59 and 60.
    if (k.step >= 8 && k.family >= 3) {  // rays, fading out before the edge of the square
        // The gradient shares the rays' centre and their length of 108, so each ray has faded to
        // nothing at its outer end.
        std::string fade = svg.Radial({{0, k.glow, 0.7}, {1, k.glow, 0}}, 128, 112, 108, true);
        for (int i = 0; i < 12; ++i) {
            double a = i * M_PI / 6 + 0.13;
            double x1 = 128 + std::cos(a) * 108, y1 = 112 + std::sin(a) * 108;
            double x2 = 128 + std::cos(a + 0.13) * 108, y2 = 112 + std::sin(a + 0.13) * 108;
            // This drops a single ray, i = 1, which would end near (214, 178). The contact sheet
            // places the badge from about 183 of 256 in both directions.
            if (x1 > 180 && y1 > 170) continue;  // keep the badge corner calm
            svg.Polygon({{128, 112}, {x1, y1}, {x2, y2}}, Fill(fade));
        }
    }
    // The lower levels of a family are a little smaller.
    double scale = 0.86 + 0.0155 * k.step;
    // The scale grows from 0.86 at step 0 to 0.9995 at step 9, so the drill is never enlarged.
    // Halo and rays were drawn before the group opens and keep their full size.
    svg.Open(Svg::ScaleAbout(scale, scale, 128, 136));
    switch (k.family) {
        case 0: HandDrill(svg, k); break;
        case 1: PowerDrill(svg, k); break;
        case 2: IndustrialRig(svg, k); break;
        case 3: LaserBorer(svg, k); break;
        case 4: CrystalDrill(svg, k); break;
        default: CosmicDrill(svg, k); break;
    }
    svg.Close();
    return svg;
}

}  // namespace artgen
