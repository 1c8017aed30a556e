// ScientificText: correctly rounded digits in the one form the regression texts parse.
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace lumora {
namespace {

std::string Scientific(double value, int fractionDigits) {
  std::array<char, 32> out{};
  const int count = ScientificText(value, fractionDigits, out);
  return std::string(out.data(), static_cast<std::size_t>(count));
}

TEST(NumberText, WritesCorrectlyRoundedDigitsWithATwoDigitExponent) {
  struct Case {
    double value;
    int digits;
    const char* expected;
  };
  const Case cases[] = {
      {0.0, 14, "0.00000000000000e+00"},
      {1.0, 14, "1.00000000000000e+00"},
      {0.1, 14, "1.00000000000000e-01"},
      {2.0 / 3.0, 14, "6.66666666666667e-01"},
      {123456.789, 3, "1.235e+05"},
      {0.125, 1, "1.2e-01"},  // a tie between two digits goes to the even one
      {1e-300, 2, "1.00e-300"},
      {9.9999999999999995, 14, "1.00000000000000e+01"},  // the carry reaches the exponent
  };
  for (const Case& c : cases) EXPECT_EQ(Scientific(c.value, c.digits), c.expected) << c.value;
}

TEST(NumberText, RefusesWhatItCannotWrite) {
  std::array<char, 4> tooShort{};
  EXPECT_EQ(ScientificText(1.5, 14, tooShort), 0);
  std::array<char, 32> out{};
  EXPECT_EQ(ScientificText(std::numeric_limits<double>::infinity(), 3, out), 0);
  EXPECT_EQ(ScientificText(std::nan(""), 3, out), 0);
}

}  // namespace
}  // namespace lumora
