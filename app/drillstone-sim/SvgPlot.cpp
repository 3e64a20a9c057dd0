/*
 * Draws a run's samples as an SVG of two stacked panels over a shared time axis, the purse above
 * and the levels below. Write picks the time unit and the layout, then calls Panel once for each;
 * Panel scales the values, draws grid, labels and lines, and asks Step and Num for round ticks and
 * short labels. Amounts of gold arrive as decimal text and pass through Log10 first.
 */
#include "SvgPlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace {

constexpr double kWidth = 900, kLeft = 70, kRight = 20, kPanel = 260, kTop = 40, kGap = 50;

// `value` must return what is plotted: for a logarithmic panel that is already the exponent, as
// Panel takes no logarithm itself.
struct Series {
  const char* name;
  const char* colour;
  std::function<double(const SimSample&)> value;
};

// A round step that gives about `count` ticks over `span`.
double Step(double span, int count) {
  double raw = span / count;
  // The power of ten at or below the raw step. For a span of 7 and 5 ticks raw is 1.4 and p is 1,
  // so the first multiple that is large enough is 2.
  double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * p >= raw) return m * p;
  }
  return 10 * p;
}

std::string Num(double v) {
  // The fixed two decimals guarantee a point, which stops the stripping of zeros: 100.00 ends as
  // 100, not as 1.
  std::string s = fmt::format("{0:.2f}", v);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

void Panel(std::ostream& out, double top, const std::vector<SimSample>& samples, double tEnd, double unit, const char* unitName,
           const std::vector<Series>& series, const char* yLabel, bool logScale) {
  const double plotW = kWidth - kLeft - kRight;
  // Starting at 1 keeps the scale above zero when all values are 0; Step and Y both need that.
  double hi = 1;
  for (const auto& s : samples) {
    for (const auto& se : series) hi = std::max(hi, se.value(s));
  }
  const double yStep = Step(hi, 5);
  // The top becomes a whole number of steps, so the last grid line meets the frame: 7 with a step
  // of 2 gives 8.
  hi = std::ceil(hi / yStep) * yStep;
  auto X = [&](double t) { return kLeft + t / tEnd * plotW; };
  // SVG's y grows downwards, so 0 lies on the panel's bottom edge and `hi` on its top.
  auto Y = [&](double v) { return top + kPanel - v / hi * kPanel; };
  out << fmt::format(R"~(<rect x="{0}" y="{1}" width="{2}" height="{3}" fill="#fbfbfd" stroke="#888"/>)~"
                     "\n",
                     kLeft, top, plotW, kPanel);
  // The small allowance keeps the last line when repeated adding lands a hair above `hi`.
  for (double v = 0; v <= hi + 1e-9; v += yStep) {
    out << fmt::format(R"~(<line x1="{0}" y1="{1:.1f}" x2="{2}" y2="{1:.1f}" stroke="#ddd"/>)~"
                       "\n",
                       kLeft, Y(v), kLeft + plotW);
    // The ticks are exponents here: 0 stands for 10^0 and is labelled 1, while 3 becomes 1e3.
    std::string label = logScale ? (v == 0 ? "1" : "1e" + Num(v)) : Num(v);
    out << fmt::format(R"~(<text x="{0}" y="{1:.1f}" text-anchor="end" font-size="11">{2}</text>)~"
                       "\n",
                       kLeft - 6, Y(v) + 4, label);
  }
  const double xStep = Step(tEnd / unit, 8);
  for (double x = 0; x <= tEnd / unit + 1e-9; x += xStep) {
    out << fmt::format(R"~(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="#eee"/>)~"
                       "\n",
                       X(x * unit), top, top + kPanel);
    out << fmt::format(R"~(<text x="{0:.1f}" y="{1}" text-anchor="middle" font-size="11">{2}</text>)~"
                       "\n",
                       X(x * unit), top + kPanel + 14, Num(x));
  }
  out << fmt::format(R"~(<text x="{0}" y="{1}" text-anchor="middle" font-size="12">game time ({2})</text>)~"
                     "\n",
                     kLeft + plotW / 2, top + kPanel + 30, unitName);
  out << fmt::format(R"~(<text x="16" y="{0}" font-size="12" transform="rotate(-90 16 {0})" text-anchor="middle">{1}</text>)~"
                     "\n",
                     top + kPanel / 2, yLabel);
  double legendX = kLeft + 10;
  for (const auto& se : series) {
    std::string points;
    for (const auto& s : samples) points += fmt::format("{0:.1f},{1:.1f} ", X(s.time), Y(se.value(s)));
    out << fmt::format(R"~(<polyline fill="none" stroke="{0}" stroke-width="1.6" points="{1}"/>)~"
                       "\n",
                       se.colour, points);
    out << fmt::format(R"~(<rect x="{0}" y="{1}" width="12" height="3" fill="{2}"/><text x="{3}" y="{4}" font-size="12">{5}</text>)~"
                       "\n",
                       legendX, top + 12, se.colour, legendX + 16, top + 16, se.name);
    legendX += 150;
  }
}

}  // namespace

// Works from the text, so an amount too large for a double still gets its logarithm. For an
// 18-digit number the first 15 digits give about 14.09 if they begin 1234, and the 3 left over
// make it 17.09. Zero, negative and empty text give 0, the same height as an amount of 1.
double SvgPlot::Log10(const std::string& decimal) {
  size_t digits = decimal.size();
  if (digits == 0 || decimal == "0" || decimal[0] == '-') return 0;
  // The leading digits carry all the precision a plot can show.
  double lead = std::strtod(decimal.substr(0, 15).c_str(), nullptr);
  return std::log10(lead) + static_cast<double>(digits - std::min<size_t>(digits, 15));
}

void SvgPlot::Write(std::ostream& out, const std::vector<SimSample>& samples, const std::string& title) {
  // The last sample is taken as the latest. At least one second, since X divides by it.
  const double tEnd = samples.empty() ? 1 : std::max(1.0, samples.back().time);
  double unit = 60;
  const char* unitName = "minutes";
  if (tEnd > 3 * 86400) {
    unit = 86400, unitName = "days";
  } else if (tEnd > 3 * 3600) {
    unit = 3600, unitName = "hours";
  }
  const double height = kTop + 2 * kPanel + kGap + 50;
  out << fmt::format(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" font-family="sans-serif">)~"
                     "\n",
                     kWidth, height);
  out << fmt::format(R"~(<rect width="{0}" height="{1}" fill="white"/>)~"
                     "\n",
                     kWidth, height);
  out << fmt::format(R"~(<text x="{0}" y="24" text-anchor="middle" font-size="15">{1}</text>)~"
                     "\n",
                     kWidth / 2, title);
  Panel(out, kTop, samples, tEnd, unit, unitName,
        {{"gold", "#c8961e", [](const SimSample& s) { return Log10(s.gold); }},
         {"gold a second", "#2a7bd4", [](const SimSample& s) { return Log10(s.goldPerSec); }}},
        "gold (log scale)", true);
  // The gap above this panel holds the first one's tick labels and time caption, which reach 30
  // below its frame.
  Panel(out, kTop + kPanel + kGap, samples, tEnd, unit, unitName,
        {{"player level", "#3a9d3a", [](const SimSample& s) { return s.level; }},
         {"highest drill", "#c0392b", [](const SimSample& s) { return s.drill; }},
         {"stage", "#7d4fb3", [](const SimSample& s) { return s.stage; }}},
        "level", false);
  out << "</svg>\n";
}
