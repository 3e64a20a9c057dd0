/*
 * Lays the word out as one path of letter strokes on its own grid, then paints that path
 * repeatedly, back to front, at narrower widths. The layout comes first because scale and offset
 * are derived from the finished word width. The painting happens inside one scaled group, so its
 * coordinates are grid units, not canvas units.
 */
#include "tools/artgen/LogoArt.h"

#include "tools/artgen/Shapes.h"

namespace artgen {
namespace {

// Letter strokes on a grid: cap and ascender top 46, x-height 86, baseline 150.
struct Word {
    Path strokes;
    std::vector<Pt> dots;  // the i's dot
    double width = 0;
};

Word Drillstone() {
    Word w;
    Path& p = w.strokes;
    double x = 0;
    // D
    p.M(x, 46).L(x, 150).M(x, 46).L(x + 22, 46).C(x + 80, 46, x + 80, 150, x + 22, 150).L(x, 150);
    x += 90;
    // r
    p.M(x, 88).L(x, 150).M(x, 116).C(x, 96, x + 14, 86, x + 36, 88);
    x += 58;
    // i
    p.M(x, 92).L(x, 150);
    w.dots.push_back({x, 60});
    x += 36;
    // l l
    p.M(x, 46).L(x, 150);
    x += 36;
    p.M(x, 46).L(x, 150);
    x += 40;
    // s
    p.M(x + 40, 96).C(x + 32, 84, x + 2, 84, x + 2, 104).C(x + 2, 124, x + 42, 112, x + 42, 134).C(x + 42, 156, x + 6, 156, x - 2, 142);
    x += 66;
    // t
    p.M(x + 12, 58).L(x + 12, 136).C(x + 12, 150, x + 24, 152, x + 36, 146).M(x - 2, 92).L(x + 34, 92);
    x += 58;
    // o
    p.M(x + 30, 88).C(x + 68, 88, x + 68, 150, x + 30, 150).C(x - 8, 150, x - 8, 88, x + 30, 88).Z();
    x += 84;
    // n
    p.M(x, 150).L(x, 88).M(x, 116).C(x, 96, x + 12, 88, x + 26, 88).C(x + 40, 88, x + 50, 96, x + 50, 114).L(x + 50, 150);
    x += 76;
    // e
    p.M(x + 4, 120).L(x + 58, 120).C(x + 58, 98, x + 46, 88, x + 30, 88).C(x + 10, 88, x, 102, x, 120).C(x, 140, x + 14, 150, x + 32, 150)
        .C(x + 44, 150, x + 52, 146, x + 56, 140);
    x += 58;
    // The last letter advances by 58, exactly its right edge, so the total of 602 has no trailing
    // gap to upset the centring.
    w.width = x;
    return w;
}

}  // namespace

Svg LogoArt::Make() {
    Svg svg(600, 200);
    const Color ink = Color::Hex("#2a1638"), gold = Color::Hex("#ffc12e");
    Word word = Drillstone();
    // Centre the word (strokes reach 17 past the glyph grid on each side).
    double scale = 540.0 / (word.width + 34);
    // For a width of 602 the scale is 540 / 636, about 0.85, and offX about 44. Grid row 98,
    // midway between 46 and 150, lands on canvas row 100.
    double offX = (600 - word.width * scale) / 2, offY = 100 - 98 * scale;
    svg.Open(Svg::Translate(offX, offY) + " scale(" + Num(scale) + ")");
    // Shadow, outline, body, highlight.
    svg.Open(Svg::Translate(0, 8));
    svg.Draw(word.strokes, Line(ink, 36, 0.45));
    svg.Close();
    // At 36 wide against the body's 22, this leaves 7 units of ink showing on either side.
    svg.Draw(word.strokes, Line(ink, 36));
    std::string body = svg.Linear({{0, Color::Hex("#fff6b8")}, {0.45, gold}, {1, Color::Hex("#e0681a")}}, 0, 40, 0, 156, true);
    svg.Draw(word.strokes, Line(body, 22));
    svg.Open(Svg::Translate(-2, -4));
    svg.Draw(word.strokes, Line(Color(255, 255, 255), 5, 0.45));
    svg.Close();
    for (const Pt& d : word.dots) {
        svg.Polygon({{d.x, d.y - 22}, {d.x + 18, d.y}, {d.x, d.y + 22}, {d.x - 18, d.y}}, Outlined(Color::Hex("#ff7bd5"), ink, 7));
        svg.Polygon({{d.x, d.y - 22}, {d.x - 18, d.y}, {d.x, d.y}}, Fill(Color::Hex("#ffc4ee")));
        svg.Polygon({{d.x, d.y + 22}, {d.x + 18, d.y}, {d.x, d.y}}, Fill(Color::Hex("#c03fa6")));
        // The facets cover the inner half of the first outline, so it is drawn again on top.
        svg.Polygon({{d.x, d.y - 22}, {d.x + 18, d.y}, {d.x, d.y + 22}, {d.x - 18, d.y}}, Line(ink, 5));
        Shapes::Sparkle(svg, d.x + 22, d.y - 22, 10, Color::Hex("#ffc4ee"));
    }
    svg.Close();
    return svg;
}

}  // namespace artgen
