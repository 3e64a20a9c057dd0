/*
 * Draws the merge board's images as SVG shapes from fixed coordinates. Each public method makes
 * its own canvas, adds shapes from back to front and returns it; a later shape covers an earlier
 * one, so the order of the calls is part of the picture. Tile, Padlock and SlotFront add to a
 * canvas passed to them, which lets several images share a part. Angles follow SVG's downward y
 * axis, so a positive sine points down.
 */
#include "tools/artgen/BoardArt.h"

#include <cmath>
#include <tuple>

#include "tools/artgen/Shapes.h"

namespace artgen {
namespace {

const Color kWhite(255, 255, 255);
const Color kInk = Color::Hex("#1e2236");
const Color kSlate = Color::Hex("#6a80a6");
const Color kGold = Color::Hex("#f6c443");

// A bevelled tile: dark rim, a face with a soft top light, a darker lip at the bottom.
void Tile(Svg& svg, const Color& face, double inset) {
    double s = 128 - 2 * inset;
    // The rim starts 3 lower than the face and ends 4 below it, and that strip is the lip. With
    // inset 4 the side is 120: the face covers y 4 to 120 and the rim y 7 to 124.
    svg.Rect(inset, inset + 3, s, s - 3, 20, Fill(face.Mix(kInk, 0.65)));
    svg.Rect(inset, inset, s, s - 4, 20, Outlined(svg.Vertical(face.Lighter(0.12), face.Darker(0.12)), face.Mix(kInk, 0.6), 3));
    // The inner panel is darker at its top than at its bottom, the reverse of the face around it,
    // which makes it look sunken.
    svg.Rect(inset + 8, inset + 8, s - 16, s - 20, 14, Fill(svg.Vertical({{0, face.Darker(0.18)}, {1, face.Darker(0.05)}})));
    svg.Rect(inset + 10, inset + 4, s - 20, 3, 1.5, Fill(kWhite, 0.35));
}

// Draws around the center (cx, cy), with the other measures taken from size so the lock scales as
// a whole. The shackle is stroked twice along one path, dark at 0.2 of the size and then metal at
// 0.1, which leaves a dark edge on both sides. The body comes after it: the shackle ends at 0.1 h
// above the center and the body starts at 0.15 h above, so the ends are hidden.
void Padlock(Svg& svg, double cx, double cy, double size, const Color& body) {
    double w = size, h = size * 0.78;
    Color line = body.Mix(kInk, 0.75);
    svg.Draw(Path().M(cx - w * 0.3, cy - h * 0.1).L(cx - w * 0.3, cy - h * 0.45).A(w * 0.3, w * 0.3, 0, false, true, cx + w * 0.3, cy - h * 0.45)
                 .L(cx + w * 0.3, cy - h * 0.1),
             Line(line, size * 0.2));
    svg.Draw(Path().M(cx - w * 0.3, cy - h * 0.1).L(cx - w * 0.3, cy - h * 0.45).A(w * 0.3, w * 0.3, 0, false, true, cx + w * 0.3, cy - h * 0.45)
                 .L(cx + w * 0.3, cy - h * 0.1),
             Line(svg.Horizontal({{0, Color::Hex("#8d96a8")}, {0.35, Color::Hex("#eef2f8")}, {1, Color::Hex("#7a8396")}}), size * 0.1));
    svg.Rect(cx - w / 2, cy - h * 0.15, w, h, size * 0.14, Outlined(svg.Vertical(body.Lighter(0.45), body.Darker(0.2)), line, size * 0.07));
    svg.Rect(cx - w * 0.4, cy - h * 0.08, w * 0.8, h * 0.12, h * 0.06, Fill(kWhite, 0.4));
    svg.Circle(cx, cy + h * 0.22, size * 0.09, Fill(line));
    svg.Rect(cx - size * 0.035, cy + h * 0.24, size * 0.07, h * 0.3, size * 0.03, Fill(line));
}

}  // namespace

Svg BoardArt::Cell() {
    Svg svg(128, 128);
    Tile(svg, kSlate, 4);
    return svg;
}

Svg BoardArt::LockedCell() {
    Svg svg(128, 128);
    Color face = Color::Hex("#4b5062");
    Tile(svg, face, 4);
    // Cross-braces: this cell is boarded up until a level opens it.
    Shapes::DiagonalStripes(svg, 14, 14, 100, 96, 28, 40, face.Darker(0.25), 0.5);
    // The lock is drawn after the stripes so that they do not cross it.
    Padlock(svg, 64, 64, 46, kGold);
    return svg;
}

Svg BoardArt::CellEdge() {
    Svg svg(128, 128);
    Color glow = Color::Hex("#ffe45c");
    // Three strokes on one outline, from wide and faint to narrow and solid, build the glow
    // without a blur. The widest reaches 6 to each side of the line, and the line lies 6 from the
    // edge, so it just fits the 128 canvas.
    svg.Rect(6, 6, 116, 116, 22, Line(glow, 12, 0.22));
    svg.Rect(6, 6, 116, 116, 22, Line(glow, 7, 0.45));
    svg.Rect(6, 6, 116, 116, 22, Line(glow.Lighter(0.5), 3.5));
    for (Pt p : {Pt{12, 12}, Pt{116, 12}, Pt{12, 116}, Pt{116, 116}}) Shapes::Sparkle(svg, p.x, p.y, 7, glow);
    return svg;
}

Svg BoardArt::Box(bool gold) {
    Svg svg(128, 128);
    Color body = gold ? Color::Hex("#f3b92e") : Color::Hex("#f2f4fa");
    Color ribbon = gold ? Color::Hex("#e5394a") : Color::Hex("#4f9cf5");
    Color line = gold ? Color::Hex("#6b3a10") : Color::Hex("#3a4868");
    // Shadow on the cell.
    svg.Ellipse(64, 118, 48, 7, Fill(kInk, 0.35));
    // Body and lid.
    svg.Rect(18, 52, 92, 64, 8, Outlined(svg.Horizontal({{0, body.Lighter(0.25)}, {0.6, body}, {1, body.Darker(0.22)}}), line, 4));
    svg.Rect(22, 56, 30, 56, 4, Fill(kWhite, 0.18));
    svg.Rect(54, 52, 20, 64, 0, Fill(svg.Horizontal({{0, ribbon.Lighter(0.2)}, {1, ribbon.Darker(0.15)}})));
    svg.Rect(12, 36, 104, 22, 7, Outlined(svg.Vertical(body.Lighter(0.35), body.Darker(0.1)), line, 4));
    svg.Rect(52, 36, 24, 22, 0, Fill(svg.Horizontal({{0, ribbon.Lighter(0.25)}, {1, ribbon.Darker(0.15)}})));
    // The ribbon above was painted over part of the lid's outline, so the outline is stroked again
    // without a fill.
    svg.Rect(12, 36, 104, 22, 7, Line(line, 4));
    svg.Segment(18, 52, 110, 52, Line(body.Darker(0.35), 2.5));
    svg.Rect(18, 40, 80, 4, 2, Fill(kWhite, 0.55));
    // Bow.
    for (double side : {-1.0, 1.0}) {
        // One loop serves both sides, with side mirroring it about x = 64: an offset of 40 gives
        // 24 on the left and 104 on the right.
        Path loop;
        loop.M(64, 36).C(64 + side * 10, 14, 64 + side * 40, 10, 64 + side * 36, 28).C(64 + side * 33, 38, 64 + side * 14, 38, 64, 36).Z();
        svg.Draw(loop, Outlined(svg.Vertical(ribbon.Lighter(0.3), ribbon.Darker(0.15)), line, 3.5));
        svg.Draw(Path().M(64 + side * 8, 32).Q(64 + side * 22, 24, 64 + side * 28, 28), Line(ribbon.Darker(0.35), 2.5));
    }
    // The knot comes last because it hides the point at (64, 36) where both loops start and end.
    svg.Ellipse(64, 35, 9, 7, Outlined(ribbon.Lighter(0.15), line, 3));
    if (gold) {
        Shapes::Sparkle(svg, 24, 26, 9, kGold.Lighter(0.4));
        Shapes::Sparkle(svg, 108, 74, 7, kGold.Lighter(0.4));
    } else {
        svg.Rect(30, 64, 6, 6, 1, Fill(ribbon, 0.5));
        svg.Rect(90, 92, 6, 6, 1, Fill(ribbon, 0.5));
        svg.Rect(34, 96, 6, 6, 1, Fill(ribbon, 0.5));
    }
    return svg;
}

Svg BoardArt::Trash() {
    Svg svg(128, 128);
    Color metal = Color::Hex("#8fa3a0"), line = Color::Hex("#27323a");
    svg.Ellipse(64, 118, 40, 6, Fill(kInk, 0.35));
    svg.Polygon({{28, 40}, {100, 40}, {92, 116}, {36, 116}},
                Outlined(svg.Horizontal({{0, metal.Darker(0.3)}, {0.3, metal.Lighter(0.4)}, {0.6, metal}, {1, metal.Darker(0.35)}}), line, 4.5));
    // The ribs lean inward with the tapering can. The left one runs from x 47.68 at the top to
    // 49.92 at the bottom, while the middle one, at 64, stays upright.
    for (double x : {48.0, 64.0, 80.0}) svg.Segment(x + (x - 64) * 0.02, 50, x - (x - 64) * 0.12, 106, Line(metal.Darker(0.45), 5));
    svg.Rect(18, 28, 92, 16, 6, Outlined(svg.Vertical(metal.Lighter(0.45), metal.Darker(0.15)), line, 4.5));
    svg.Rect(50, 16, 28, 14, 6, Line(line, 8));
    svg.Rect(50, 16, 28, 14, 6, Line(metal.Lighter(0.3), 4));
    svg.Rect(24, 31, 60, 4, 2, Fill(kWhite, 0.5));
    return svg;
}

Svg BoardArt::Sort() {
    Svg svg(128, 128);
    Color blue = Color::Hex("#3f8ff0"), line = Color::Hex("#1b2a55");
    svg.Circle(64, 68, 54, Fill(line));
    svg.Circle(64, 64, 54, Outlined(svg.Vertical(blue.Lighter(0.35), blue.Darker(0.2)), line, 4.5));
    svg.Ellipse(64, 36, 34, 16, Fill(kWhite, 0.22));
    // Bars from short to long, the way sorting lines the drills up.
    double y = 42;
    for (double w : {24.0, 38.0, 52.0}) {
        svg.Rect(36, y, w, 11, 5.5, Outlined(kWhite, line, 3));
        // A step of 17 puts the bars at y 42, 59 and 76, leaving 6 between bars 11 high.
        y += 17;
    }
    // The arrow is drawn after the bars because its head, starting at x 82, overlaps the longest
    // bar, which ends at 88.
    svg.Polygon({{90, 42}, {90, 74}, {82, 74}, {96, 92}, {110, 74}, {102, 74}, {102, 42}}, Outlined(Color::Hex("#ffd84a"), line, 3));
    return svg;
}

Svg BoardArt::Burst() {
    Svg svg(256, 256);
    Color warm = Color::Hex("#fff1a8");
    Shapes::Halo(svg, 128, 128, 124, warm, 0.6);
    for (int i = 0; i < 16; ++i) {
        // Sixteen rays stand a sixteenth of a turn apart, long warm ones at even i and short white
        // ones at odd i. Each is a triangle with its base at radius 26 and its tip at len: i = 4
        // points straight down, to (128, 250).
        double a = i * M_PI / 8, len = i % 2 ? 92 : 122, wid = i % 2 ? 0.07 : 0.1;
        svg.Polygon({{128 + std::cos(a - wid) * 26, 128 + std::sin(a - wid) * 26}, {128 + std::cos(a) * len, 128 + std::sin(a) * len},
                     {128 + std::cos(a + wid) * 26, 128 + std::sin(a + wid) * 26}},
                    Fill(i % 2 ? kWhite : warm, 0.85));
    }
    svg.Circle(128, 128, 70, Line(kWhite, 6, 0.7));
    // The bright core has radius 40, so it covers the ray bases at 26, and it fades to nothing at
    // its edge so that no ring shows.
    svg.Circle(128, 128, 40, Fill(svg.Radial({{0, kWhite}, {0.6, warm, 0.9}, {1, warm, 0}}, 0.5, 0.5, 0.5)));
    for (Pt p : {Pt{60, 56}, Pt{200, 70}, Pt{190, 196}, Pt{58, 186}}) Shapes::Sparkle(svg, p.x, p.y, 12, warm);
    return svg;
}

Svg BoardArt::BoxOpen() {
    Svg svg(256, 256);
    const Color flash = Color::Hex("#fff6c8"), ribbon = Color::Hex("#4f9cf5"), body = Color::Hex("#f2f4fa"), line = Color::Hex("#3a4868");
    Shapes::Halo(svg, 128, 128, 110, flash, 0.7);
    svg.Circle(128, 128, 46, Fill(svg.Radial({{0, kWhite}, {0.7, flash, 0.9}, {1, flash, 0}}, 0.5, 0.5, 0.5)));
    // The lid's two halves thrown up and out.
    for (double side : {-1.0, 1.0}) {
        // The halves are centered at x 66 and 190. Only the center changes with side, so both have
        // the same slope, with the right end higher.
        double x = 128 + side * 62;
        svg.Polygon({{x - 34, 70}, {x + 30, 58}, {x + 34, 78}, {x - 30, 90}}, Outlined(svg.Vertical(body.Lighter(0.3), body.Darker(0.12)), line, 4));
        svg.Polygon({{x - 8, 64}, {x + 8, 61}, {x + 12, 82}, {x - 4, 85}}, Fill(ribbon));
    }
    // Ribbon bits and sparkles.
    for (int i = 0; i < 8; ++i) {
        // The 0.3 turns the ring so that no bit lies straight beside or below the center, and the
        // radius switches between 78 and 96 to make it look scattered. For i = 0 the bit lands
        // near (202, 159).
        double a = i * M_PI / 4 + 0.3, r = i % 2 ? 96 : 78;
        double cx = 128 + std::cos(a) * r, cy = 136 + std::sin(a) * r;
        svg.Rect(cx - 6, cy - 3, 12, 6, 2, Fill(i % 2 ? ribbon : Color::Hex("#ffd84a")));
    }
    for (Pt p : {Pt{54, 150}, Pt{204, 160}, Pt{128, 40}, Pt{96, 212}, Pt{168, 214}}) Shapes::Sparkle(svg, p.x, p.y, 11, flash);
    return svg;
}

Svg BoardArt::GemGlow() {
    Svg svg(256, 256);
    const Color pink = Color::Hex("#ff9ad8");
    // The gradient reaches zero opacity at radius 124, inside the 256 canvas, so the glow has no
    // visible edge.
    svg.Circle(128, 128, 124, Fill(svg.Radial({{0, kWhite, 0.7}, {0.35, pink, 0.5}, {1, pink, 0}}, 0.5, 0.5, 0.5)));
    for (int i = 0; i < 12; ++i) {
        // Twelve thin rays, 30 degrees apart, run from radius 30 to 120 and so end within the
        // glow.
        double a = i * M_PI / 6;
        svg.Polygon({{128 + std::cos(a - 0.06) * 30, 128 + std::sin(a - 0.06) * 30}, {128 + std::cos(a) * 120, 128 + std::sin(a) * 120},
                     {128 + std::cos(a + 0.06) * 30, 128 + std::sin(a + 0.06) * 30}},
                    Fill(kWhite, 0.35));
    }
    Shapes::Sparkle(svg, 128, 128, 16, pink);
    return svg;
}

Svg BoardArt::DrillSlot() {
    Svg svg(160, 64);
    Color rim = Color::Hex("#8c96a6"), line = Color::Hex("#232a36");
    svg.Ellipse(80, 37, 76, 24, Fill(line, 0.35));
    // The whole rim is painted first and the opening over it. SlotFront then paints the front part
    // again in the same place, so this image and the separate front piece agree there.
    svg.Ellipse(80, 32, 72, 24, Outlined(svg.Vertical(rim.Lighter(0.4), rim.Darker(0.35)), line, 4));
    svg.Ellipse(80, 30, 54, 12, Fill(svg.Radial({{0, Color::Hex("#0c0a12")}, {0.7, Color::Hex("#2a2026")}, {1, Color::Hex("#4a3a36")}}, 0.5, 0.4, 0.6)));
    svg.Ellipse(80, 30, 54, 12, Line(line, 3));
    SlotFront(svg);
    svg.Draw(Path().M(18, 24).Q(40, 10, 80, 9), Line(kWhite, 3, 0.5));
    return svg;
}

// Adds the front half of the rim to a canvas laid out like the slot's. The path must follow the
// two ellipses in DrillSlot: the outer one, 72 by 24 around (80, 32), gives the ends 8 and 152,
// and the opening, 54 by 12 around (80, 30), gives 26 and 134. Change one place without the other
// and the front no longer lines up.
void BoardArt::SlotFront(Svg& svg) {
    Color rim = Color::Hex("#8c96a6"), line = Color::Hex("#232a36");
    // The rim between the opening's front edge and the outer edge, shaded as the whole rim is.
    // It is thick at the front: a drill's bit ends behind it.
    Path front;
    // Both arcs pass through the bottom of their ellipses, the outer at y 56 and the inner at y
    // 42, so the band is 14 thick in the middle. The opposite sweep flags are needed because the
    // second arc runs back from right to left.
    front.M(8, 32).A(72, 24, 0, false, false, 152, 32).L(134, 30).A(54, 12, 0, false, true, 26, 30).Z();
    // The shading spans y 8 to 56, the full height of the outer ellipse, though the front starts
    // only at about 30. Starting the light end at 30 would show a seam against the back of the
    // rim.
    svg.Draw(front, Fill(svg.Linear({{0, rim.Lighter(0.4)}, {1, rim.Darker(0.35)}}, 0, 8, 0, 56, true)));
    // The two edges are stroked as separate arcs, since an outline of the closed path would also
    // draw lines across the rim at its left and right ends.
    svg.Draw(Path().M(8, 32).A(72, 24, 0, false, false, 152, 32), Line(line, 4));
    svg.Draw(Path().M(134, 30).A(54, 12, 0, false, true, 26, 30), Line(line, 3));
    // Hazard marks on the rim.
    for (int i = 0; i < 6; ++i) {
        // The six angles run from 0.12 to 0.88 of a half turn, evenly to both sides of straight
        // down, so the marks stay on the front. The first lands near (139.5, 39.9).
        double a = M_PI * (0.12 + i * 0.152);
        double x = 80 + std::cos(a) * 64, y = 34 + std::sin(a) * 16;
        svg.Rect(x - 5, y - 3, 10, 6, 2, Fill(i % 2 ? Color::Hex("#2b2b33") : Color::Hex("#ffd23f")));
    }
}

// The front of the rim alone, drawn over a working drill so that its bit goes into the hole.
Svg BoardArt::DrillSlotFront() {
    // The canvas has the same size as DrillSlot's, so both images line up when drawn at the same
    // position and scale.
    Svg svg(160, 64);
    SlotFront(svg);
    return svg;
}

// The mark of a drill at work in the field: a pickaxe on a round hazard-amber plate, a sign
// of digging rather than of an upgrade.
Svg BoardArt::WorkMark() {
    Svg svg(64, 64);
    const Color amber = Color::Hex("#ffb22e"), line = Color::Hex("#3a2410");
    const Color wood = Color::Hex("#b9773a"), steel = Color::Hex("#c9d2de");
    // The shadow is the same circle 4 lower, so it shows only as a crescent below the plate.
    svg.Circle(32, 35, 28, Fill(line, 0.45));
    svg.Circle(32, 31, 28, Outlined(svg.Radial({{0, amber.Lighter(0.5)}, {0.65, amber}, {1, amber.Darker(0.25)}}, 0.4, 0.3, 0.75), line, 3.5));
    // A dark ring inside the rim: the plate reads as a badge at 40 pixels.
    svg.Circle(32, 31, 22, Line(line, 1.5, 0.35));
    // Shapes up to Close are given for an upright pickaxe and turned together by 40 degrees about
    // the plate's center.
    svg.Open(Svg::Rotate(40, 32, 31));
    // Handle, with a darker grip at its foot.
    svg.Rect(28.5, 19, 7, 34, 3.5, Outlined(svg.Horizontal({{0, wood.Darker(0.2)}, {0.4, wood.Lighter(0.3)}, {1, wood.Darker(0.3)}}), line, 2.5));
    // The grip ends at y 53, just where the handle does, 19 + 34.
    svg.Rect(28.5, 43, 7, 10, 3.5, Fill(wood.Darker(0.45)));
    // The head: a curved blade to both sides, pointed at its tips.
    Path head;
    // The blade mirrors about x = 32, with tips at 9 and 55. Its upper curve passes y 11 and its
    // lower one y 18, so it is 7 thick in the middle and narrows to points.
    head.M(9, 23).Q(20, 10, 32, 11).Q(44, 10, 55, 23).Q(44, 17, 32, 18).Q(20, 17, 9, 23).Z();
    svg.Draw(head, Outlined(svg.Vertical(steel.Lighter(0.55), steel.Darker(0.3)), line, 2.5));
    // The collar goes over the blade's middle and the handle's top, hiding where they meet.
    svg.Rect(28, 9.5, 8, 10, 2.5, Outlined(steel.Darker(0.35), line, 2));
    svg.Draw(Path().M(14, 19.5).Q(22, 13.5, 30, 13.2), Line(kWhite, 1.8, 0.7));
    // The group has to end here: the chips below are placed in the canvas's own, unturned
    // coordinates.
    svg.Close();
    // Chips flying off the tip.
    for (auto [x, y, r] : {std::tuple{50.0, 46.0, 2.6}, {44.0, 52.0, 2.0}, {54.0, 39.0, 1.8}})
        svg.Circle(x, y, r, Outlined(Color::Hex("#8a5a34"), line, 1));
    return svg;
}

}  // namespace artgen
