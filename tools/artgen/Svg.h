#pragma once
// A small SVG document writer limited to what the game's rasteriser (nanosvg through
// SDL2_image) draws: basic shapes, paths, groups with transforms, and linear and radial
// gradients declared in <defs> ahead of every shape. No text, filters, clips or masks.
#include <string>
#include <vector>

#include "tools/artgen/Color.h"
#include "tools/artgen/Path.h"

namespace artgen {

struct Stop {
    double offset;
    Color color;
    double opacity = 1.0;
};

// Presentation attributes of one shape. Paint texts are colours ("#rrggbb") or gradient
// references returned by Svg::Linear / Svg::Radial.
struct Paint {
    std::string fill = "none";
    std::string stroke;
    double strokeWidth = 0;
    double fillOpacity = 1, strokeOpacity = 1, opacity = 1;
    bool roundJoins = true;
    bool evenOdd = false;
    std::string Attributes() const;
};

Paint Fill(const std::string& paint, double opacity = 1.0);
Paint Fill(const Color& c, double opacity = 1.0);
Paint Line(const Color& c, double width, double opacity = 1.0);
Paint Line(const std::string& paint, double width, double opacity = 1.0);
Paint Outlined(const std::string& fill, const Color& stroke, double width);
Paint Outlined(const Color& fill, const Color& stroke, double width);

class Svg {
public:
    // width × height is the size the game loads the image at; the view box is the drawing space.
    Svg(int width, int height, double viewWidth, double viewHeight);
    Svg(int width, int height) : Svg(width, height, width, height) {}

    // Gradient coordinates are fractions of the shape's bounding box unless userSpace is set.
    std::string Linear(const std::vector<Stop>& stops, double x1, double y1, double x2, double y2,
                       bool userSpace = false);
    std::string Radial(const std::vector<Stop>& stops, double cx, double cy, double r,
                       bool userSpace = false);
    // Shortcuts for gradients across the shape's box.
    std::string Vertical(const Color& top, const Color& bottom);
    std::string Vertical(const std::vector<Stop>& stops);
    std::string Horizontal(const std::vector<Stop>& stops);

    void Rect(double x, double y, double w, double h, double rx, const Paint& p);
    void Circle(double cx, double cy, double r, const Paint& p);
    void Ellipse(double cx, double cy, double rx, double ry, const Paint& p);
    void Draw(const Path& path, const Paint& p);
    void Polygon(const std::vector<Pt>& points, const Paint& p);
    void Segment(double x1, double y1, double x2, double y2, const Paint& p);

    // Groups nest; every Open needs a Close.
    void Open(const std::string& transform);
    void Close();
    static std::string Translate(double x, double y);
    static std::string Rotate(double degrees, double cx, double cy);
    static std::string ScaleAbout(double sx, double sy, double cx, double cy);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::string Text() const;

private:
    void Shape(const std::string& element, const std::string& geometry, const Paint& p);
    int width_, height_;
    double viewWidth_, viewHeight_;
    int nextId_ = 0;
    int depth_ = 0;
    std::string defs_;
    std::string body_;
};

}  // namespace artgen
