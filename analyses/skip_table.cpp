// The skipping habit table: the gap tally, the empty table and the values written into it.
#include "analyses/skip_table.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string_view>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"

namespace lumora {
namespace {

constexpr int kLastCell = kSkipCells - 1;
constexpr int kAllDraws = 6;  // the period "since the first draw"

// Each title carries blanks so that it covers any longer one drawn before it.
constexpr std::array<std::string_view, kPeriods + 1> kPeriodTitles{
    "",
    "       Past Year - 260 Draws       ",
    "      Past 6 Months - 130 Draws ",
    "      Past 3 Months - 65 Draws   ",
    "      Past 6 Weeks - 30 Draws    ",
    "       Past 3 Weeks - 15 Draws   ",
    "  Draws since October 11, 1991",
};
constexpr std::string_view kCountWipe = "          ";  // covers the draw count of period 6
constexpr std::string_view kTestedNumberLabel = "Tested Number:";
constexpr int kCountX = 200;
constexpr int kTitleX = 240;
constexpr int kTopLineY = 7;

constexpr int CellX(int column) { return 40 * column + 147; }
constexpr int CellY(int row) { return 30 * row + 70; }

// The room between the rules on either side of a column's cells: the light rules of width 2
// cover 40 * i + 139 and the pixel after it, the heavy rule on the right covers 537..541.
constexpr int RoomLeft(int column) { return 40 * column + 141; }
constexpr int RoomRight(int column) { return column == 9 ? 537 : 40 * column + 179; }

// Counts below 1000 stand right-aligned at CellX as three digits; a four-digit count is
// centred in the room; a five-digit count, wider than the room at the font's advance, has its
// digits one pixel closer, which only takes away the blank column every digit carries.
void DrawCount(Canvas& canvas, int column, int y, int count) {
  char text[12];
  const int digits = std::snprintf(text, sizeof text, "%3d", count);
  const int left = RoomLeft(column);
  const int room = RoomRight(column) - left;
  if (digits <= 3) {
    canvas.DrawText(CellX(column), y, text);
    return;
  }
  const int advance = canvas.TextWidth("0");
  const int pitch = canvas.TextWidth(text) <= room ? advance : advance - 1;
  const int width = pitch * (digits - 1) + advance;
  assert(width <= room);
  int x = left + (room - width) / 2;
  for (int k = 0; k < digits; ++k, x += pitch) canvas.DrawText(x, y, {text + k, 1});
}

constexpr Colour kRuleColour = palette::Blue;
constexpr Colour kHeavyRuleColour = palette::Red;

}  // namespace

SkipTally ComputeSkipTable(const DrawHistory& history, int testedNumber, int periodIndex) {
  SkipTally tally;
  tally.TestedNumber = static_cast<std::int16_t>(testedNumber);
  tally.PeriodIndex = static_cast<std::int16_t>(std::clamp(periodIndex, 1, kPeriods));
  const int drawCount = static_cast<int>(history.DrawArchive.size());
  tally.DrawCount = static_cast<std::int16_t>(drawCount);

  const int last = drawCount - 1;
  const int period =
      tally.PeriodIndex == kAllDraws ? drawCount - 1 : PeriodLength[tally.PeriodIndex];
  int prev = 0;  // the draw after the previous drawing
  if (testedNumber >= 1 && testedNumber <= kNumbers) {
    assert(history.Index.IndexedDraws == drawCount);
    // The drawings of the number, from the first one whose gap closes inside the period.
    const std::vector<std::int16_t>& drawings =
        history.Index.Drawings[static_cast<std::size_t>(testedNumber)];
    auto at = std::upper_bound(drawings.begin(), drawings.end(), last - period);
    if (at != drawings.begin()) prev = *(at - 1) + 1;
    for (; at != drawings.end(); ++at) {
      const int i = *at;
      ++tally.SkipCount[std::min(i - prev, kLastCell)];
      prev = i + 1;
    }
  }
  // The gap still open counts in every period, even when it began before the period did.
  if (prev <= last) ++tally.SkipCount[std::min(last + 1 - prev, kLastCell)];
  return tally;
}

void PaintEmptySkipTable(Canvas& canvas) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.DrawBox(1, 1, 636, 438, 3, palette::Red);

  canvas.SetTextColour(palette::Black);
  for (int i = 0; i <= 9; ++i) {
    const char column[] = {static_cast<char>('0' + i), '\0'};
    canvas.DrawText(40 * i + 156, 40, column);
    if (i == 0) continue;  // row 0 holds the gaps 0..9 and has no heading
    const char row[] = {static_cast<char>('0' + i), '0', '\0'};
    canvas.DrawText(111, 30 * i + 70, row);
    canvas.DrawLine(102, 30 * i + 63, 536, 30 * i + 63, PenStyle::Solid, 2, kRuleColour);
    canvas.DrawLine(40 * i + 139, 36, 40 * i + 139, 360, PenStyle::Solid, 2, kRuleColour);
  }

  canvas.DrawLine(98, 32, 539, 32, PenStyle::Solid, 5, kHeavyRuleColour);
  canvas.DrawLine(98, 62, 539, 62, PenStyle::Solid, 5, kHeavyRuleColour);
  canvas.DrawLine(98, 363, 539, 363, PenStyle::Solid, 5, kHeavyRuleColour);
  canvas.DrawLine(98, 35, 98, 363, PenStyle::Solid, 5, kHeavyRuleColour);
  canvas.DrawLine(138, 35, 138, 363, PenStyle::Solid, 5, kHeavyRuleColour);
  canvas.DrawLine(539, 35, 539, 363, PenStyle::Solid, 5, kHeavyRuleColour);

  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(500, kTopLineY, kTestedNumberLabel);
}

void PaintSkipTable(Canvas& canvas, const SkipTally& tally) {
  canvas.SetBackColour(palette::LightGrey);

  char number[12];
  std::snprintf(number, sizeof number, "%2d  ", tally.TestedNumber);
  canvas.SetTextColour(palette::Yellow);
  canvas.DrawText(610, kTopLineY, number);

  canvas.SetTextColour(palette::Purple);
  for (int row = 0; row < 10; ++row) {
    for (int column = 0; column < 10; ++column) {
      const int y = CellY(row);
      // The whole room between the rules, one line high, so that no digit of a longer old
      // count is left beside the new one.
      canvas.FillBox(RoomLeft(column), y, RoomRight(column), y + kLineHeight, 0,
                     palette::LightGrey);
      const int count = tally.SkipCount[10 * row + column];
      if (count > 0) DrawCount(canvas, column, y, count);
    }
  }

  canvas.SetTextColour(palette::Blue);
  canvas.DrawText(kCountX, kTopLineY, kCountWipe);
  canvas.DrawText(kTitleX, kTopLineY, kPeriodTitles[tally.PeriodIndex]);

  // The draw count stands in front of its title: "1053  Draws since ...".
  if (tally.PeriodIndex == kAllDraws) {
    char count[12];
    std::snprintf(count, sizeof count, "%d", tally.DrawCount);
    canvas.SetTextColour(palette::Yellow);
    canvas.DrawText(kCountX, kTopLineY, count);
  }
}

void SkipTable(Canvas& canvas, const DrawHistory& history, int testedNumber, int periodIndex) {
  PaintSkipTable(canvas, ComputeSkipTable(history, testedNumber, periodIndex));
}

namespace {

class SkipTableView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    PaintEmptySkipTable(canvas);
    Redraw(canvas, context);
  }
  void Redraw(Canvas& canvas, AnalysisContext& context) override {
    shown_ = ComputeSkipTable(context.history, context.selection.TestedNumber,
                              context.selection.PeriodIndex);
    PaintSkipTable(canvas, *shown_);
  }
  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    if (!shown_) return std::nullopt;
    return SkipTableTable(*shown_, context.history);
  }

 private:
  std::optional<SkipTally> shown_;
};

}  // namespace

std::unique_ptr<AnalysisView> MakeSkipTableView() { return std::make_unique<SkipTableView>(); }

}  // namespace lumora
