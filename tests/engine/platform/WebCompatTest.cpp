// The browser build's stand-ins for floating-point to_chars/from_chars (its C++ library has
// none) must give what the standard library gives here: saves and settings carry these texts.
#include "engine/platform/web/compat/charconv"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The text our writer gives for a value. 64 characters are ample: the shortest text that reads
// back as the same double takes at most 24.
template <class F>
std::string Ours(F v) {
  char buf[64];
  auto r = std::ds_compat::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

template <class F>
std::string Standard(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The values to compare on: chosen edges such as both zeros, the limits and the places where fixed
// and scientific notation meet, then 2000 random ones.
template <class F>
std::vector<F> Values() {
  using L = std::numeric_limits<F>;
  // These are float constants even when F is double: 0.1f widened to a double is
  // 0.10000000149011612, which gives the double run long digit strings too.
  std::vector<F> v = {0.0f, -0.0f, 1, -1, 0.1f, 0.5f, 2.5f, 10, 100, 10000, 123000, 1234567, 1e7f, 1e8f, 1e15f, 1e16f, 1e-4f, 1e-5f,
                      0.00012f, 3.14159f, 16.7f, 1.0f / 3, 2.0f / 3, 60, 0.016666f, 1e20f, 9.999999e9f,
                      L::max(), L::min(), L::denorm_min(), L::lowest(), L::epsilon()};
  if constexpr (sizeof(F) == 8) {
    // Values that need a double: 5e-324 is its smallest step above zero, and 9007199254740993
    // (2^53 + 1) can't be held and becomes 9007199254740992.
    for (double d : {1e22, 1e23, 1.2345678901234568e18, 5e-324, 0.30000000000000004, 123456789012345680000.0, 9007199254740993.0})
      v.push_back(d);
  }
  // A fixed seed gives the same values in each run, so a failure can be repeated.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) {
    F x;
    do {
      // Random bits rather than random numbers reach exponents of every size. Infinities and NaNs
      // are drawn again: the loop that uses these values compares them with ==, which a NaN fails
      // even against itself.
      uint64_t bits = rng();
      if constexpr (sizeof(F) == 4) {
        uint32_t b = static_cast<uint32_t>(bits);
        std::memcpy(&x, &b, 4);
      } else {
        std::memcpy(&x, &bits, 8);
      }
    } while (!std::isfinite(x));
    v.push_back(x);
  }
  return v;
}

template <class F>
void WritesAsTheStandard() {
  for (F v : Values<F>()) {
    ASSERT_EQ(Ours(v), Standard(v)) << "value " << static_cast<double>(v);
    F back{};
    const std::string s = Ours(v);
    auto r = std::ds_compat::FromChars(s.data(), s.data() + s.size(), back);
    ASSERT_EQ(r.ec, std::errc{}) << s;
    ASSERT_EQ(r.ptr, s.data() + s.size()) << s;
    // -0.0 == 0.0 holds, so a lost minus sign would pass the comparison below.
    ASSERT_EQ(std::signbit(back), std::signbit(v)) << s;
    ASSERT_EQ(back, v) << s;
  }
  EXPECT_EQ(Ours(std::numeric_limits<F>::infinity()), "inf");
  EXPECT_EQ(Ours(-std::numeric_limits<F>::infinity()), "-inf");
  EXPECT_EQ(Ours(std::numeric_limits<F>::quiet_NaN()), "nan");
}

TEST(WebCompat, ToCharsWritesTheShortestTextAsTheStandardDoes) {
  WritesAsTheStandard<double>();
  WritesAsTheStandard<float>();
}

TEST(WebCompat, ToCharsReportsASmallBuffer) {
  // 1234.5 needs six characters. On failure the standard reports the end of the buffer as its
  // pointer, and so must ours.
  char buf[3];
  auto r = std::ds_compat::ToChars(buf, buf + sizeof buf, 1234.5);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(WebCompat, FromCharsReadsWhatTheStandardReads) {
  // Text, then what the standard library makes of it (error, characters read, value).
  for (const char* text : {"1", "-2.5", "1e3", "1E-3", ".5", "5.", "inf", "-Infinity", "nan", "1e999", "-1e999", "1e-999", "4.9e-324",
                           " 1", "+1", "", "-", "e5", "0x10", "-0x10", "12abc", "1e", "1e+", "3.4028236e38", "NaN(12)", "infinit"}) {
    const std::string s = text;
    for (int pass = 0; pass < 2; ++pass) {
      // Both start from the same 42: the standard leaves the value alone on an error, so ours must
      // come out as 42 too.
      double ours = 42, theirs = 42;
      float oursF = 42, theirsF = 42;
      // The second pass reads the same text as a float, where the outcome may differ: 3.4028236e38
      // fits a double but is out of a float's range.
      auto a = pass == 0 ? std::ds_compat::FromChars(s.data(), s.data() + s.size(), ours)
                         : std::ds_compat::FromChars(s.data(), s.data() + s.size(), oursF);
      auto b = pass == 0 ? std::from_chars(s.data(), s.data() + s.size(), theirs) : std::from_chars(s.data(), s.data() + s.size(), theirsF);
      SCOPED_TRACE(s + (pass == 0 ? " as double" : " as float"));
      EXPECT_EQ(a.ec, b.ec);
      EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data());
      // NaNs never compare equal, so values are compared only where the standard read a number.
      if (pass == 0 && !std::isnan(theirs)) EXPECT_EQ(ours, theirs);
      if (pass == 1 && !std::isnan(theirsF)) EXPECT_EQ(oursF, theirsF);
      if (pass == 0) EXPECT_EQ(std::isnan(ours), std::isnan(theirs));
    }
  }
}

}  // namespace
