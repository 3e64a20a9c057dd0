/*
 * Collects an SVG document as text in two buffers: gradient definitions in one, drawn elements and
 * groups in the other. Gradient calls return a "url(#...)" reference that a Paint carries as its
 * fill or stroke, and the drawing calls turn geometry and Paint into one element through Shape.
 * Elements keep their call order, which is also their stacking order. Text joins the buffers at
 * the end, once every opened group has been closed.
 */
#include "tools/artgen/Svg.h"

#include <cassert>

namespace artgen {
namespace {

std::string Attr(const char* name, const std::string& value) {
    // The value is inserted without escaping, so it must not hold quotes, ampersands or angle
    // brackets.
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string StopsText(const std::vector<Stop>& stops) {
    std::string s;
    for (const Stop& st : stops) {
        s += "<stop offset=\"" + Num(st.offset) + "\" stop-color=\"" + st.color.Text() + "\"";
        // Full opacity is the SVG default and is left out to keep the output short.
        if (st.opacity < 1) s += " stop-opacity=\"" + Num(st.opacity) + "\"";
        s += "/>";
    }
    return s;
}

// nanosvg reads unitless gradient coordinates as user units even in bounding-box mode, so
// fractions of the box are written as percentages.
std::string Coord(double v, bool userSpace) { return userSpace ? Num(v) : Num(v * 100) + "%"; }

}  // namespace

std::string Paint::Attributes() const {
    // The fill is written even when it is "none", because SVG paints a shape black if the
    // attribute is missing.
    std::string s = Attr("fill", fill);
    if (fill != "none" && fillOpacity < 1) s += Attr("fill-opacity", Num(fillOpacity));
    if (evenOdd) s += Attr("fill-rule", "evenodd");
    // A stroke needs both a paint and a positive width; otherwise its opacity and join settings
    // are dropped too.
    if (!stroke.empty() && strokeWidth > 0) {
        s += Attr("stroke", stroke) + Attr("stroke-width", Num(strokeWidth));
        if (strokeOpacity < 1) s += Attr("stroke-opacity", Num(strokeOpacity));
        if (roundJoins) s += Attr("stroke-linejoin", "round") + Attr("stroke-linecap", "round");
    }
    // This fades fill and stroke together as one image, unlike the separate fill and stroke
    // opacities above.
    if (opacity < 1) s += Attr("opacity", Num(opacity));
    return s;
}

Paint Fill(const std::string& paint, double opacity) {
    Paint p;
    p.fill = paint;
    p.fillOpacity = opacity;
    return p;
}
Paint Fill(const Color& c, double opacity) { return Fill(c.Text(), opacity); }

Paint Line(const std::string& paint, double width, double opacity) {
    Paint p;
    p.stroke = paint;
    p.strokeWidth = width;
    p.strokeOpacity = opacity;
    return p;
}
Paint Line(const Color& c, double width, double opacity) { return Line(c.Text(), width, opacity); }

Paint Outlined(const std::string& fill, const Color& stroke, double width) {
    // Starts from a plain fill and adds the stroke, so one element carries both. The stroke is
    // centred on the edge, so half its width lies outside the shape.
    Paint p = Fill(fill);
    p.stroke = stroke.Text();
    p.strokeWidth = width;
    return p;
}
Paint Outlined(const Color& fill, const Color& stroke, double width) {
    return Outlined(fill.Text(), stroke, width);
}

// The width and height give the image size, while the view size sets the units used for drawing;
// the viewer scales one to the other.
Svg::Svg(int width, int height, double viewWidth, double viewHeight)
    : width_(width), height_(height), viewWidth_(viewWidth), viewHeight_(viewHeight) {}

std::string Svg::Linear(const std::vector<Stop>& stops, double x1, double y1, double x2, double y2,
                        bool userSpace) {
    // Linear and Radial share this counter, so ids are unique within one document. They can repeat
    // between documents, so a reference must stay with the Svg that made it.
    std::string id = "g" + std::to_string(nextId_++);
    // With userSpace the coordinates are in the units of the shape being painted, including its
    // group transforms. Without it they are fractions of that shape's bounding box, so 0.5 is
    // written as "50%".
    defs_ += "<linearGradient id=\"" + id + "\"" +
             Attr("gradientUnits", userSpace ? "userSpaceOnUse" : "objectBoundingBox") +
             Attr("x1", Coord(x1, userSpace)) + Attr("y1", Coord(y1, userSpace)) + Attr("x2", Coord(x2, userSpace)) +
             Attr("y2", Coord(y2, userSpace)) +
             ">" + StopsText(stops) + "</linearGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::Radial(const std::vector<Stop>& stops, double cx, double cy, double r, bool userSpace) {
    std::string id = "g" + std::to_string(nextId_++);
    // The focal point repeats the centre, so the colours spread evenly in rings.
    defs_ += "<radialGradient id=\"" + id + "\"" +
             Attr("gradientUnits", userSpace ? "userSpaceOnUse" : "objectBoundingBox") +
             Attr("cx", Coord(cx, userSpace)) + Attr("cy", Coord(cy, userSpace)) + Attr("r", Coord(r, userSpace)) +
             Attr("fx", Coord(cx, userSpace)) + Attr("fy", Coord(cy, userSpace)) + ">" + StopsText(stops) + "</radialGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::Vertical(const Color& top, const Color& bottom) {
    return Linear({{0, top}, {1, bottom}}, 0, 0, 0, 1);
}
std::string Svg::Vertical(const std::vector<Stop>& stops) { return Linear(stops, 0, 0, 0, 1); }
std::string Svg::Horizontal(const std::vector<Stop>& stops) { return Linear(stops, 0, 0, 1, 0); }
void Svg::Shape(const std::string& element, const std::string& geometry, const Paint& p) {
    // The indentation follows the group depth and affects only the readability of the output.
    body_ += std::string(depth_ + 1, ' ') + "<" + element + geometry + p.Attributes() + "/>\n";
}

void Svg::Rect(double x, double y, double w, double h, double rx, const Paint& p) {
    std::string g = Attr("x", Num(x)) + Attr("y", Num(y)) + Attr("width", Num(w)) + Attr("height", Num(h));
    // One radius serves both axes, giving circular corners; zero or less leaves them square.
    if (rx > 0) g += Attr("rx", Num(rx)) + Attr("ry", Num(rx));
    Shape("rect", g, p);
}

void Svg::Circle(double cx, double cy, double r, const Paint& p) {
    Shape("circle", Attr("cx", Num(cx)) + Attr("cy", Num(cy)) + Attr("r", Num(r)), p);
}

void Svg::Ellipse(double cx, double cy, double rx, double ry, const Paint& p) {
    Shape("ellipse", Attr("cx", Num(cx)) + Attr("cy", Num(cy)) + Attr("rx", Num(rx)) + Attr("ry", Num(ry)), p);
}

void Svg::Draw(const Path& path, const Paint& p) { Shape("path", Attr("d", path.Text()), p); }

void Svg::Polygon(const std::vector<Pt>& points, const Paint& p) {
    std::string pts;
    for (const Pt& pt : points) {
        if (!pts.empty()) pts += ' ';
        // Points become "x,y" pairs separated by spaces. The polygon element closes itself, so the
        // first point need not be repeated.
        pts += Num(pt.x) + "," + Num(pt.y);
    }
    Shape("polygon", Attr("points", pts), p);
}

void Svg::Segment(double x1, double y1, double x2, double y2, const Paint& p) {
    Shape("line", Attr("x1", Num(x1)) + Attr("y1", Num(y1)) + Attr("x2", Num(x2)) + Attr("y2", Num(y2)), p);
}

void Svg::Open(const std::string& transform) {
    // The tag is written before the depth grows, so it lines up with its closing tag. Nested
    // transforms combine, with the outer one applied last.
    body_ += std::string(depth_ + 1, ' ') + "<g" + Attr("transform", transform) + ">\n";
    ++depth_;
}

void Svg::Close() {
    // The check disappears in builds with NDEBUG, so callers must pair each Close with an earlier
    // Open.
    assert(depth_ > 0);
    --depth_;
    body_ += std::string(depth_ + 1, ' ') + "</g>\n";
}

std::string Svg::Translate(double x, double y) { return "translate(" + Num(x) + " " + Num(y) + ")"; }
std::string Svg::Rotate(double degrees, double cx, double cy) {
    return "rotate(" + Num(degrees) + " " + Num(cx) + " " + Num(cy) + ")";
}
std::string Svg::ScaleAbout(double sx, double sy, double cx, double cy) {
    // SVG applies these from right to left: move the centre to the origin, scale, move back. With
    // cx = 4 and sx = 2, x = 10 becomes 6, then 12, then 16, while x = 4 stays put.
    return "translate(" + Num(cx) + " " + Num(cy) + ") scale(" + Num(sx) + " " + Num(sy) + ") translate(" +
           Num(-cx) + " " + Num(-cy) + ")";
}

std::string Svg::Text() const {
    // An open group would leave the XML unbalanced. Nothing is changed here, so the text can be
    // requested more than once.
    assert(depth_ == 0);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + Attr("width", std::to_string(width_)) +
                    Attr("height", std::to_string(height_)) + Attr("viewBox", "0 0 " + Num(viewWidth_) + " " +
                    Num(viewHeight_)) + ">\n";
    // Definitions go ahead of the shapes that refer to them, and the block is omitted when no
    // gradient was made.
    if (!defs_.empty()) s += "<defs>\n" + defs_ + "</defs>\n";
    s += body_;
    s += "</svg>\n";
    return s;
}

}  // namespace artgen
