/*
 * Composes small shaded ornaments out of plain Svg shapes, and computes point lists for stripes
 * and stars. The shading helpers register a gradient in the given Svg and return a reference to
 * it, which belongs in paints for that same Svg. Later shapes cover earlier ones, so glows go down
 * first and glints last.
 */
#include "tools/artgen/Shapes.h"

#include <cmath>

namespace artgen {

std::string Shapes::Cylinder(Svg& svg, const Color& base) {
    return svg.Horizontal({{0, base.Darker(0.35)},
                           {0.28, base.Lighter(0.42)},
                           {0.55, base},
                           {1, base.Darker(0.42)}});
}

std::string Shapes::Panel(Svg& svg, const Color& base) {
    return svg.Vertical({{0, base.Lighter(0.35)}, {0.45, base}, {1, base.Darker(0.3)}});
}

namespace {

// One Sutherland–Hodgman pass against the half-plane where inside(p) holds.
template <class Inside, class Cross>
std::vector<Pt> ClipPass(const std::vector<Pt>& in, Inside inside, Cross cross) {
    std::vector<Pt> out;
    // Walks the edges, wrapping from the last point to the first. A kept start point is copied,
    // and an edge that changes sides adds its crossing point, so the outline stays closed and in
    // order.
    for (size_t i = 0; i < in.size(); ++i) {
        Pt a = in[i], b = in[(i + 1) % in.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cross(a, b));
    }
    return out;
}

}  // namespace

std::vector<Pt> Shapes::ClipToBox(const std::vector<Pt>& poly, double x0, double y0, double x1, double y1) {
    auto atX = [](double x) {
        // The division is sound because a crossing is requested only when the two ends lie on
        // different sides, so b.x and a.x differ. For a = (0, 0), b = (10, 20) and x = 5 the
        // result is (5, 10).
        return [x](Pt a, Pt b) { return Pt{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto atY = [](double y) {
        return [y](Pt a, Pt b) { return Pt{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    std::vector<Pt> p = poly;
    p = ClipPass(p, [=](Pt q) { return q.x >= x0; }, atX(x0));
    if (p.empty()) return p;
    p = ClipPass(p, [=](Pt q) { return q.x <= x1; }, atX(x1));
    if (p.empty()) return p;
    p = ClipPass(p, [=](Pt q) { return q.y >= y0; }, atY(y0));
    if (p.empty()) return p;
    p = ClipPass(p, [=](Pt q) { return q.y <= y1; }, atY(y1));
    return p;
}

void Shapes::DiagonalStripes(Svg& svg, double x, double y, double w, double h, double pitch, double slant,
                             const Color& c, double opacity) {
    // The pitch must be positive or the loop never ends. Bands lean right by slant at the top, so
    // the first starts far enough left to fill the top left corner: with x = 0, slant 20 and pitch
    // 10 it starts at -30. Half of the pitch is painted and half left open.
    for (double sx = x - slant - pitch; sx < x + w + pitch; sx += pitch) {
        std::vector<Pt> band = {{sx, y + h}, {sx + pitch / 2, y + h}, {sx + pitch / 2 + slant, y}, {sx + slant, y}};
        auto cut = ClipToBox(band, x, y, x + w, y + h);
        // Bands wholly outside the box come back empty and are skipped.
        if (cut.size() >= 3) svg.Polygon(cut, Fill(c, opacity));
    }
}

void Shapes::Sparkle(Svg& svg, double cx, double cy, double r, const Color& glow) {
    Halo(svg, cx, cy, r * 1.1, glow, 0.55);
    Path p;
    double k = r * 0.18;
    // The curves' control points lie just 0.18 r from the centre on each axis, which pulls the
    // sides inwards and leaves four sharp tips.
    p.M(cx, cy - r).Q(cx + k, cy - k, cx + r, cy).Q(cx + k, cy + k, cx, cy + r).Q(cx - k, cy + k, cx - r, cy)
        .Q(cx - k, cy - k, cx, cy - r).Z();
    svg.Draw(p, Fill(Color(255, 255, 255)));
}

void Shapes::Light(Svg& svg, double cx, double cy, double r, const Color& c) {
    Halo(svg, cx, cy, r * 2.4, c, 0.6);
    svg.Circle(cx, cy, r, Outlined(svg.Radial({{0, c.Lighter(0.8)}, {0.6, c.Lighter(0.2)}, {1, c}}, 0.4, 0.35, 0.6),
                                   c.Darker(0.55), r * 0.3));
    svg.Circle(cx - r * 0.3, cy - r * 0.35, r * 0.28, Fill(Color(255, 255, 255), 0.9));
}

void Shapes::Rivet(Svg& svg, double cx, double cy, double r, const Color& metal, const Color& line) {
    svg.Circle(cx, cy, r, Outlined(svg.Radial({{0, metal.Lighter(0.7)}, {1, metal.Darker(0.2)}}, 0.35, 0.3, 0.7),
                                   line, r * 0.35));
    svg.Circle(cx - r * 0.3, cy - r * 0.3, r * 0.3, Fill(Color(255, 255, 255), 0.8));
}

void Shapes::Gem(Svg& svg, double cx, double cy, double r, const Color& c, const Color& line) {
    Halo(svg, cx, cy, r * 1.9, c.Lighter(0.3), 0.5);
    std::vector<Pt> outer = {{cx, cy - r}, {cx + r * 0.82, cy}, {cx, cy + r}, {cx - r * 0.82, cy}};
    svg.Polygon(outer, Outlined(c, line, r * 0.22));
    svg.Polygon({{cx, cy - r}, {cx - r * 0.82, cy}, {cx, cy}}, Fill(c.Lighter(0.55)));
    svg.Polygon({{cx, cy - r}, {cx + r * 0.82, cy}, {cx, cy}}, Fill(c.Lighter(0.2)));
    svg.Polygon({{cx, cy + r}, {cx + r * 0.82, cy}, {cx, cy}}, Fill(c.Darker(0.3)));
    // The facets overlap the inner half of the outline, so it is stroked again. The lower left
    // facet is not drawn separately; it is the base colour showing through.
    svg.Polygon(outer, Line(line, r * 0.22));
    svg.Circle(cx - r * 0.3, cy - r * 0.35, r * 0.16, Fill(Color(255, 255, 255), 0.95));
}

void Shapes::Halo(Svg& svg, double cx, double cy, double r, const Color& c, double opacity) {
    // The gradient radius is half the circle's bounding box, so full transparency falls exactly on
    // the rim and no edge shows.
    svg.Circle(cx, cy, r, Fill(svg.Radial({{0, c, opacity}, {0.45, c, opacity * 0.45}, {1, c, 0}}, 0.5, 0.5, 0.5)));
}

std::vector<Pt> Shapes::Star(double cx, double cy, double outer, double inner, int points, double rotation) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, 180 / points degrees apart: five points give ten vertices at
        // 36 degree steps. Since y grows downwards, a rotation of -90 puts the first tip at the
        // top.
        double a = (rotation + i * 180.0 / points) * M_PI / 180.0;
        double r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

}  // namespace artgen
