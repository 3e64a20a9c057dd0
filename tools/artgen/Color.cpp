/*
 * Converts HSL and hex input into 8-bit RGB colours, blends them by linear interpolation per
 * channel, and prints them as hex text.
 */
#include "tools/artgen/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace artgen {
namespace {

int Channel(double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); }

// p and q are the lowest and highest channel values. One wrap is enough, as the caller passes a
// hue in 0..1 shifted by at most a third. For Hsl(120, 1, 0.5), p = 0 and q = 1, so green gets t =
// 1/3 and becomes 255.
double HueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

}  // namespace

Color Color::Hsl(double hue, double s, double l) {
    double h = std::fmod(hue, 360.0);
    if (h < 0) h += 360.0;
    h /= 360.0;
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    if (s == 0) return Color(Channel(l), Channel(l), Channel(l));
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    return Color(Channel(HueToChannel(p, q, h + 1.0 / 3)), Channel(HueToChannel(p, q, h)),
                 Channel(HueToChannel(p, q, h - 1.0 / 3)));
}

Color Color::Hex(const char* text) {
    if (*text == '#') ++text;
    long v = std::strtol(text, nullptr, 16);
    return Color(static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                 static_cast<int>(v & 0xff));
}

Color Color::Mix(const Color& o, double t) const {
    auto m = [t](int a, int b) { return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255); };
    return Color(m(r_, o.r_), m(g_, o.g_), m(b_, o.b_));
}

Color Color::Lighter(double t) const { return Mix(Color(255, 255, 255), t); }
Color Color::Darker(double t) const { return Mix(Color(0, 0, 0), t); }

std::string Color::Text() const {
    char buf[8];
    // Eight bytes hold the hash sign, six digits and the terminator, which relies on channels
    // within 0..255; the constructor does not clamp them.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r_, g_, b_);
    return buf;
}

}  // namespace artgen
