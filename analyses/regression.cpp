// Regression analysis: the five least-squares fits of the "Regression Analyzer" window, their
// number texts and the chart.
#include "analyses/regression.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"

namespace lumora {

namespace {
// Fits a least-squares line to the hits (1) and misses (0) of one tested number over five periods
// of the year table, and draws the lines over the hits. ComputeRegression does all the arithmetic
// and also formats the results as fixed-width texts, using FixedPoint and the padding and cutting
// helpers. PaintRegression only places what is stored in the result. The view computes afresh on
// each paint and keeps that result, from which the figure table is later made.
constexpr int kSignificantDigits = 15;  // what a double holds exactly in decimal
constexpr int kMaxDecimals = 15;

// Row i of the year table stands at this x of the time axis.
constexpr int AxisX(int row) { return 2 * row + 58; }
constexpr int kAxisRight = AxisX(kRingSize);  // 578, the newest draw

constexpr int kHitHeight = 270;  // pixels of a hit, and of a fitted value of 1
constexpr int kHitBottom = 365;
constexpr int kHitTop = kHitBottom - kHitHeight;
constexpr int kTickTop = 368;
constexpr int kTickBottom = 371;
constexpr int kLineWidth = 3;

// Periods count from 1, so entry 0 here and in the names is a filler.
constexpr std::array<Colour, 6> PeriodColour{
    palette::Black,        palette::Blue, palette::DarkGreen,
    Colour{127, 127, 127}, palette::Red,  palette::Magenta,
};
constexpr std::array<std::string_view, 6> kPeriodNames{
    "", "Past Year", "Past 6 Months", "Past 3 Months", "Past 6 Weeks", "Past 3 Weeks",
};

// Five of 35 numbers in a draw give each number 5/35 = 14.29%.
constexpr std::string_view kExpectedFrequency = "{14.29%}";
// As wide as the number it replaces, 7 characters here and 6 below, so the columns stay aligned.
constexpr std::string_view kUndefinedRegFactor = " ---.--";
constexpr std::string_view kUndefinedCorrelation = "--.---";

constexpr int TextRowY(int period) { return 15 * period + 3; }
// Bases run from 297 for the year up to 161 for the shortest period, 34 pixels apart. They only
// separate the lines: a line's height on the chart shows its slope, not its level.
constexpr int LineBase(int period) { return 331 - 34 * period; }

NumberField Field(std::string_view text) {
  NumberField field;
  field.Append(text);
  return field;
}
}  // namespace

// Rounds half away from zero on the decimal digits, not on the binary value: 1.005 is stored
// slightly too low, but at 15 digits it reads 1.00500000000000, so two decimals give 1.01.
NumberField FixedPoint(double value, int decimals) {
  assert(std::isfinite(value));
  assert(decimals >= 0 && decimals <= kMaxDecimals);
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  // d.dddddddddddddde±XX: the magnitude at 15 significant digits, correctly rounded.
  std::array<char, 32> sci{};
  const auto written = std::to_chars(sci.data(), sci.data() + sci.size(), magnitude,
                                     std::chars_format::scientific, kSignificantDigits - 1);
  assert(written.ec == std::errc{});
  std::array<int, kSignificantDigits> mantissa{};
  mantissa[0] = sci[0] - '0';
  for (int i = 1; i < kSignificantDigits; ++i) mantissa[i] = sci[i + 1] - '0';
  const char* exponentText = sci.data() + kSignificantDigits + 2;  // after "e"
  // The sign is read by hand because from_chars accepts no leading plus.
  const bool exponentNegative = *exponentText == '-';
  int exponent = 0;
  std::from_chars(exponentText + 1, written.ptr, exponent);
  if (exponentNegative) exponent = -exponent;

  // The decimal digit of weight 10^k.
  auto digitAt = [&](int k) {
    const int index = exponent - k;
    return index >= 0 && index < kSignificantDigits ? mantissa[index] : 0;
  };

  // Digits of weights top..-decimals, one spare place in front for a carry.
  const int top = exponent > 0 ? exponent : 0;
  // The largest double needs 309 integer digits; with 15 decimals and the spare place that makes
  // 325.
  std::array<char, 340> digits{};
  const int count = top + decimals + 1;
  assert(count + 1 <= static_cast<int>(digits.size()));
  digits[0] = 0;
  for (int i = 0; i < count; ++i) digits[i + 1] = static_cast<char>(digitAt(top - i));
  // The first dropped digit decides. 9.996 to two decimals holds 0,9,9,9 and drops a 6; the carry
  // turns the nines to 0 and ends in the spare place, giving 10.00.
  if (digitAt(-(decimals + 1)) >= 5) {
    int i = count;
    while (digits[i] == 9) digits[i--] = 0;
    ++digits[i];
  }

  NumberField text;
  if (negative) text.Append("-");
  const int integerEnd = top + 2;  // digits[0..top+1] are the integer part with the spare
  // Stops at the last integer digit, so 0.5 keeps its leading 0.
  int first = 0;
  while (first < integerEnd - 1 && digits[first] == 0) ++first;
  for (int i = first; i < integerEnd; ++i) {
    const char c = static_cast<char>('0' + digits[i]);
    text.Append({&c, 1});
  }
  if (decimals > 0) {
    text.Append(".");
    for (int i = integerEnd; i <= count; ++i) {
      const char c = static_cast<char>('0' + digits[i]);
      text.Append({&c, 1});
    }
  }
  return text;
}

// The width is a minimum: longer text comes back whole, which is why callers cut it afterwards.
NumberField PaddedLeft(const NumberField& text, int width) {
  NumberField padded;
  for (int i = text.length; i < width; ++i) padded.Append(" ");
  padded.Append(text.View());
  return padded;
}

NumberField FirstCharacters(const NumberField& text, int count) {
  NumberField cut = text;
  if (cut.length > count) cut.length = count;
  return cut;
}

NumberField RegFactorText(bool defined, double regFactor) {
  if (!defined) return Field(kUndefinedRegFactor);
  return FirstCharacters(PaddedLeft(FixedPoint(regFactor, 2), 7), 7);
}

NumberField CorrelationText(bool defined, double r) {
  const NumberField value = defined ? FixedPoint(r, 4) : Field(kUndefinedCorrelation);
  return FirstCharacters(PaddedLeft(value, 8), 8);
}

// One brace, six characters and two closing ones fill the nine: 2.5 becomes "{ 2.500%}".
NumberField CorrelationSquaredText(bool defined, double r2pct) {
  const NumberField value =
      defined ? PaddedLeft(FixedPoint(r2pct, 3), 6) : Field(kUndefinedCorrelation);
  NumberField text = Field("{");
  text.Append(value.View());
  text.Append("%}");
  return FirstCharacters(text, 9);
}

NumberField FrequencyText(double freq) {
  NumberField text = PaddedLeft(FixedPoint(freq, 2), 5);
  text.Append("%");
  return FirstCharacters(text, 6);
}

RegressionResult ComputeRegression(const YearTable& table, int testedNumber) {
  RegressionResult result;
  result.testedNumber = testedNumber;
  for (int row = 1; row <= kRingSize; ++row) {
    result.DrawHit[row] = DrawHolds(table[row], testedNumber) ? 1 : 0;
  }

  for (int p = 1; p <= 5; ++p) {
    RegressionPeriod& f = result.periods[p];
    const int s = PeriodStart[p];
    const int N = PeriodLength[p];
    f.N = N;
    double sumX = 0, sumY = 0;
    // x is the place within the period, 1..N, not the table row; j = 1 reads row s. The means must
    // be complete before the second loop can sum deviations from them.
    for (int j = 1; j <= N; ++j) {
      sumX += j;
      sumY += result.DrawHit[s + j - 1];
    }
    f.meanX = sumX / N;
    f.meanY = sumY / N;
    for (int j = 1; j <= N; ++j) {
      const double dx = j - f.meanX;
      const double dy = result.DrawHit[s + j - 1] - f.meanY;
      f.Sxy += dx * dy;
      f.Sxx += dx * dx;
      f.Syy += dy * dy;
    }
    assert(f.Sxx > 0);  // N is at least 15
    f.slope = f.Sxy / f.Sxx;
    // Makes the line pass through the point of the two means.
    f.intercept = f.meanY - f.slope * f.meanX;
    f.sdX = std::sqrt(f.Sxx / N);
    f.sdY = std::sqrt(f.Syy / N);
    // A number drawn in none or in all of the period's draws has no correlation.
    f.rDefined = f.sdX != 0 && f.sdY != 0;
    // Comparing with exactly 0 works: with no hits or only hits the mean is exactly 0 or 1, so
    // each dy is 0. The test also keeps the division by sdY valid.
    if (f.rDefined) {
      f.r = ((f.Sxy / N) / f.sdX) / f.sdY;
      f.R2pct = f.r * f.r * 100;
    }
    f.Y0 = f.intercept;
    f.YN = N * f.slope + f.intercept;
    f.regFactorDefined = std::fabs(f.YN - f.Y0) / N < 10;
    // YN - Y0 is N times the slope, so this is the fitted change per 1000 draws: a slope of
    // 0.01234 gives 12.34.
    if (f.regFactorDefined) f.RegFactor = (f.YN - f.Y0) / N * 1000;
    f.Freq = f.meanY * 100;
    f.base = LineBase(p);
    // Each end is truncated to a pixel before subtracting: Y0 = 0.103 and YN = 0.15 give 40 - 27 =
    // 13, while truncating the difference would give 12.
    f.rise = static_cast<int>(std::trunc(f.YN * kHitHeight)) -
             static_cast<int>(std::trunc(f.Y0 * kHitHeight));

    f.regFactorText = RegFactorText(f.regFactorDefined, f.RegFactor);
    f.correlationText = CorrelationText(f.rDefined, f.r);
    f.correlationSquaredText = CorrelationSquaredText(f.rDefined, f.R2pct);
    f.frequencyText = FrequencyText(f.Freq);
  }
  return result;
}

std::string_view RegressionPeriodName(int period) { return kPeriodNames[YearPeriod(period)]; }

void PaintRegression(Canvas& window, const RegressionResult& result) {
  PaintChartArea(window);
  Canvas canvas = window.Clipped(kDrawingArea);

  canvas.SetTextColour(palette::DarkRed);
  canvas.DrawText(230, 375, "Frequency and Regression Chart");

  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(10, 3, "Time-Period");
  canvas.DrawText(59, 375, "<-Year Back");
  canvas.DrawText(518, 375, "Present->");
  canvas.DrawText(500, 3, "Tested Number:");

  for (int row = 1; row <= kRingSize; ++row) {
    canvas.DrawLine(AxisX(row), kTickTop, AxisX(row), kTickBottom, PenStyle::Solid, 1,
                    palette::DarkBlue);
  }

  canvas.SetTextColour(palette::Yellow);
  canvas.DrawText(610, 3, RightAligned(result.testedNumber, 2).View());

  // Hits go down before the fitted lines, which would otherwise be crossed by them.
  for (int row = 1; row <= kRingSize; ++row) {
    if (result.DrawHit[row] == 1) {
      canvas.DrawLine(AxisX(row), kHitBottom, AxisX(row), kHitTop, PenStyle::Solid, 1,
                      palette::Purple);
    }
  }

  for (int p = 1; p <= 5; ++p) {
    const RegressionPeriod& f = result.periods[p];
    const int y = TextRowY(p);
    canvas.SetTextColour(PeriodColour[p]);
    canvas.DrawText(10, y, kPeriodNames[p]);
    canvas.DrawText(280, y, "Cor=");
    canvas.DrawText(310, y, f.correlationText.View());
    canvas.DrawText(370, y, f.correlationSquaredText.View());
    canvas.DrawText(130, y, "Reg.Factor=");
    canvas.DrawText(205, y, f.regFactorText.View());
    canvas.DrawText(470, y, "Freq=");
    canvas.DrawText(510, y, f.frequencyText.View());
    canvas.DrawText(570, y, kExpectedFrequency);
    // The right end is fixed at the base and the left end carries the rise. As y grows downwards,
    // a rise of 13 on base 297 starts at 310 and climbs to 297: more hits lately.
    canvas.DrawLine(AxisX(PeriodStart[p]), f.base + f.rise, kAxisRight, f.base, PenStyle::Solid,
                    kLineWidth, PeriodColour[p]);
  }
}

namespace {
class RegressionView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    // This is the selection field that a click in the patterns view sets, validated before use.
    shown_ = ComputeRegression(context.table, ValidNumber(context.selection.TestedNumber));
    PaintRegression(canvas, *shown_);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    // There is no table until the first paint has computed a result.
    if (!shown_) return std::nullopt;
    return RegressionTable(*shown_, context.history);
  }

 private:
  std::optional<RegressionResult> shown_;
};
}  // namespace

std::unique_ptr<AnalysisView> MakeRegressionView() { return std::make_unique<RegressionView>(); }

}  // namespace lumora
