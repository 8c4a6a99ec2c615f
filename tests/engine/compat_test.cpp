// The browser build parses and prints numbers with engine::compat's own code (its libc++ has no
// floating-point from_chars/to_chars); the runner's output must not change by a byte for it. Here
// the own code is held against the standard library's on the numbers the game and the runner
// meet and on a sweep of awkward ones.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Compat.h"

namespace {

std::string StdText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string OwnText(double v) {
  char buf[64];
  auto r = engine::compat::own::ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(CompatNumbers, ShortestTextMatchesTheStandardLibrary) {
  std::vector<double> values = {0.1,
                                0.5,
                                1.5,
                                -2.25,
                                1e-7,
                                1e21,
                                123456789.125,
                                0.001,
                                1e-5,
                                5e-324,
                                1.7976931348623157e308,
                                3.14159,
                                -0.0625,
                                1e15 + 0.5,
                                2.5e-3,
                                0.30000000000000004,
                                100.25,
                                9.999999e-5};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(unit(random), exponent(random)));
  // Floats widened to doubles, as the runner prints positions and speeds.
  for (int i = 0; i < 5000; ++i)
    values.push_back(static_cast<double>(static_cast<float>(unit(random) * 50)));
  for (double v : values) ASSERT_EQ(OwnText(v), StdText(v)) << "value " << StdText(v);
}

TEST(CompatNumbers, ParsingMatchesTheStandardLibrary) {
  const std::vector<std::string> texts = {
      "1.5", "-2",  "0.001", "1e5",       "1E-3",   "12abc",        ".5",  "5.",  "-.5e2x",
      "1e",  "1e+", "inf",   "-infinity", "nan",    "0x10",         "+1",  " 1",  "",
      "-",   ".",   "e5",    "1e400",     "1e-400", "3.4028236e38", "007", "1..2"};
  for (const std::string& t : texts) {
    double a = -7, b = -7;
    auto ra = std::from_chars(t.data(), t.data() + t.size(), a, std::chars_format::general);
    auto rb = engine::compat::own::FromChars(t.data(), t.data() + t.size(), b);
    EXPECT_EQ(rb.ec, ra.ec) << "double \"" << t << "\"";
    if (ra.ec == std::errc()) {
      EXPECT_EQ(rb.ptr - t.data(), ra.ptr - t.data()) << "double \"" << t << "\"";
      EXPECT_TRUE(a == b || (a != a && b != b)) << "double \"" << t << "\"";
    }
    float fa = -7, fb = -7;
    auto fra = std::from_chars(t.data(), t.data() + t.size(), fa, std::chars_format::general);
    auto frb = engine::compat::own::FromChars(t.data(), t.data() + t.size(), fb);
    EXPECT_EQ(frb.ec, fra.ec) << "float \"" << t << "\"";
    if (fra.ec == std::errc()) {
      EXPECT_EQ(frb.ptr - t.data(), fra.ptr - t.data()) << "float \"" << t << "\"";
      EXPECT_TRUE(fa == fb || (fa != fa && fb != fb)) << "float \"" << t << "\"";
    }
  }
}

TEST(CompatNumbers, BitCastKeepsTheBits) {
  EXPECT_EQ(engine::compat::BitCast<std::uint32_t>(1.0f), 0x3f800000u);
  EXPECT_EQ(engine::compat::BitCast<float>(0xbf000000u), -0.5f);
}

}  // namespace
