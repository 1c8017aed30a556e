// Patterns: the map of the "Patterns" window, where a click on a row indicates its number.
#include "analyses/patterns.h"

#include <cmath>

#include "analyses/analysis_view.h"
#include "analyses/window_tables.h"

namespace lumora {

namespace {
// Maps the year table to upright marks, one column per table row and one nine-pixel band per
// number, with one number picked out in yellow. A click only stores its y and asks for a redraw;
// the redraw turns that y into the tested number of the shared selection, then draws the marks
// again. A full paint draws the frame first and then takes the same path.
constexpr int kFrameWidth = 3;
constexpr Colour kFrameColour{127, 0, 255};  // violet
constexpr int kRulerTop = 351;
constexpr int kRulerBottom = 357;
constexpr int kIndicatedX = 563;
constexpr int kIndicatedY = 10;

// Row d of the year table stands at this x; number v's marks span these y.
constexpr int ColumnX(int row) { return 2 * row + 57; }
constexpr int MarkTop(int number) { return 9 * number + 28; }
constexpr int MarkBottom(int number) { return 9 * number + 34; }
}  // namespace

// A number's band starts three pixels above its mark: y 34..42 give 1, 43 gives 2 and 348 gives 34
// + 1 = 35. The range must be checked first, because y 26..33 would also truncate to 1.
int NumberAtClickY(int y) { return static_cast<int>(std::trunc((y - 34) / 9.0)) + 1; }

ShortText IndicatedNumberText(int number) {
  ShortText text = RightAligned(number, 2);
  text.Append(" ");
  return text;
}

void PaintPatternsFrame(Canvas& canvas) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.DrawBox(1, 1, 636, 438, kFrameWidth, kFrameColour);
  for (int row = 1; row <= kRingSize; ++row) {
    canvas.DrawLine(ColumnX(row), kRulerTop, ColumnX(row), kRulerBottom, PenStyle::Solid, 1,
                    palette::DarkRed);
  }
  canvas.SetTextColour(palette::DarkBlue);
  canvas.DrawText(58, 366, "<-Year Back");
  canvas.DrawText(516, 370, "Present->");
  canvas.SetTextColour(palette::Blue);
  canvas.DrawText(245, 367, "Past Year - 260 Draws");
  canvas.SetTextColour(palette::DarkRed);
  canvas.DrawText(440, 10, "Indicated Number:");
}

void PaintPatternMarks(Canvas& window, const YearTable& table, int indicatedNumber) {
  Canvas canvas = window.Clipped(kDrawingArea);
  // A redraw arrives here without the frame being painted, so the colours are set again.
  canvas.SetBackColour(palette::LightGrey);
  canvas.SetTextColour(palette::Yellow);
  canvas.DrawText(kIndicatedX, kIndicatedY, IndicatedNumberText(indicatedNumber).View());
  for (int row = 1; row <= kRingSize; ++row) {
    const int x = ColumnX(row);
    for (std::uint8_t v : table[row]) {
      // The 0 of a placeholder row would put a mark at y 28, above the first band.
      if (v == 0 || v > kNumbers) continue;
      // Painting the other numbers purple is what removes the yellow of the previous choice.
      const Colour colour = v == indicatedNumber ? palette::Yellow : palette::Purple;
      canvas.DrawLine(x, MarkTop(v), x, MarkBottom(v), PenStyle::Solid, 1, colour);
    }
  }
}

namespace {
class PatternsView : public AnalysisView {
 public:
  void Paint(Canvas& canvas, AnalysisContext& context) override {
    PaintPatternsFrame(canvas);
    PatternRows(canvas, context);
  }

  void Redraw(Canvas& canvas, AnalysisContext& context) override { PatternRows(canvas, context); }

  ClickEffect OnLeftDown(int, int y, AnalysisContext&) override {
    if (!InPatternRows(y)) {
      // A click outside the rows also drops one still waiting.
      PendingClickAtY = kNoPendingRow;
      return ClickEffect::None;
    }
    PendingClickAtY = y;
    return ClickEffect::Redraw;
  }

  std::optional<FigureTable> Table(const AnalysisContext& context) const override {
    if (!shownNumber_) return std::nullopt;
    // Uses the number last drawn, so the table matches the marks even if the selection has changed
    // since.
    return PatternsTable(context.table, *shownNumber_, context.history);
  }

 private:
  // Turns a pending click into the indicated number, then draws the number and the marks.
  void PatternRows(Canvas& canvas, AnalysisContext& context) {
    if (PendingClickAtY > 33) {
      context.selection.TestedNumber = static_cast<std::int16_t>(NumberAtClickY(PendingClickAtY));
      // Used once; otherwise a later repaint would overwrite a number chosen in the meantime.
      PendingClickAtY = kNoPendingRow;
    }
    shownNumber_ = ValidNumber(context.selection.TestedNumber);
    PaintPatternMarks(canvas, context.table, *shownNumber_);
  }

  int PendingClickAtY = kNoPendingRow;
  std::optional<int> shownNumber_;  // the indicated number the marks were last drawn for
};
}  // namespace

std::unique_ptr<AnalysisView> MakePatternsView() { return std::make_unique<PatternsView>(); }

}  // namespace lumora
