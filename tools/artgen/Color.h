#pragma once
// An sRGB colour with the few operations the art needs: HSL construction, mixing and hex text.
#include <string>

namespace artgen {

class Color {
public:
    constexpr Color() = default;
    constexpr Color(int r, int g, int b) : r_(r), g_(g), b_(b) {}

    // Hue in degrees (any value, wrapped), saturation and lightness in 0..1.
    static Color Hsl(double hue, double saturation, double lightness);
    // "#rrggbb"
    static Color Hex(const char* text);

    // t = 0 gives this colour, t = 1 gives other.
    Color Mix(const Color& other, double t) const;
    Color Lighter(double t) const;  // towards white
    Color Darker(double t) const;   // towards black

    int R() const { return r_; }
    int G() const { return g_; }
    int B() const { return b_; }
    std::string Text() const;  // "#rrggbb"

private:
    int r_ = 0, g_ = 0, b_ = 0;
};

}  // namespace artgen
