#pragma once
// Builds the text of an SVG path's "d" attribute with fixed, locale-free number formatting,
// so the generated files are byte-for-byte repeatable.
#include <string>
#include <vector>

namespace artgen {

struct Pt {
    double x = 0, y = 0;
};

// Two decimals, trailing zeros dropped, never "-0".
std::string Num(double v);

class Path {
public:
    Path& M(double x, double y);
    Path& L(double x, double y);
    Path& M(Pt p) { return M(p.x, p.y); }
    Path& L(Pt p) { return L(p.x, p.y); }
    Path& C(double x1, double y1, double x2, double y2, double x, double y);
    Path& Q(double x1, double y1, double x, double y);
    Path& A(double rx, double ry, double rotation, bool large, bool sweep, double x, double y);
    Path& Z();
    // A closed polygon through the points.
    Path& Poly(const std::vector<Pt>& points);
    const std::string& Text() const { return d_; }

private:
    Path& Cmd(char c, std::initializer_list<double> values);
    std::string d_;
};

}  // namespace artgen
