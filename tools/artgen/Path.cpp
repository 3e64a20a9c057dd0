/*
 * Turns drawing calls into path text: the command methods pass a letter and numbers to Cmd, which
 * appends them to one growing string. They return the path itself, so calls chain, and their order
 * is the order of the pen's moves.
 */
#include "tools/artgen/Path.h"

#include <cmath>
#include <cstdio>

namespace artgen {

std::string Num(double v) {
    // Rounding first lets -0.004 become zero before it is formatted.
    double r = std::round(v * 100.0) / 100.0;
    if (r == 0) r = 0;  // folds -0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    // 100 is printed as "100.00", stripped to "100." and then to "100"; the point stops the
    // stripping.
    if (s.back() == '.') s.pop_back();
    return s;
}

Path& Path::Cmd(char c, std::initializer_list<double> values) {
    if (!d_.empty()) d_ += ' ';
    d_ += c;
    bool first = true;
    for (double v : values) {
        if (!first) d_ += ' ';
        d_ += Num(v);
        first = false;
    }
    return *this;
}

Path& Path::M(double x, double y) { return Cmd('M', {x, y}); }
Path& Path::L(double x, double y) { return Cmd('L', {x, y}); }
Path& Path::C(double x1, double y1, double x2, double y2, double x, double y) {
    return Cmd('C', {x1, y1, x2, y2, x, y});
}
Path& Path::Q(double x1, double y1, double x, double y) { return Cmd('Q', {x1, y1, x, y}); }
Path& Path::A(double rx, double ry, double rotation, bool large, bool sweep, double x, double y) {
    return Cmd('A', {rx, ry, rotation, large ? 1.0 : 0.0, sweep ? 1.0 : 0.0, x, y});
}
Path& Path::Z() { return Cmd('Z', {}); }

Path& Path::Poly(const std::vector<Pt>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            M(points[i]);
        else
            L(points[i]);
    }
    return Z();
}

}  // namespace artgen
