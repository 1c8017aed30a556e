// How a window shows an analysis: its whole paint, its partial redraw (the internal redraw
// command, drawn outside a paint), its left-click handling and the table of the figures it
// shows. Computation stays in the modules.
#pragma once

#include <memory>
#include <optional>

#include "analyses/figure_table.h"
#include "analyses/shared_selection.h"
#include "platform/canvas.h"

namespace lumora {

// What a left click asks the window to do next.
enum class ClickEffect {
  None,
  Repaint,  // request a repaint of the drawing area
  Redraw,   // issue the window's internal redraw command
};

// The area a repaint of an analysis window redraws, (3,3) to (637,394) with both corners
// inside (right and bottom exclusive, hence 638 and 395). Everything a paint draws after the
// window's frame is clipped to it, so that a repaint can always draw again what the first paint
// drew.
inline constexpr Rect kDrawingArea{3, 3, 638, 395};

class AnalysisView {
 public:
  virtual ~AnalysisView() = default;
  // The window's paint after its frame: computes from the history and draws. Never allocates.
  virtual void Paint(Canvas& canvas, AnalysisContext& context) = 0;
  // The partial redraw of the window's internal redraw command.
  virtual void Redraw(Canvas& /*canvas*/, AnalysisContext& /*context*/) {}
  // Client coordinates of a left button down.
  virtual ClickEffect OnLeftDown(int /*x*/, int /*y*/, AnalysisContext& /*context*/) {
    return ClickEffect::None;
  }
  // The figures of the last paint or redraw, from the result it drew; none before the first.
  virtual std::optional<FigureTable> Table(const AnalysisContext& /*context*/) const {
    return std::nullopt;
  }
};

// Year analyses (the last 260 draws).
std::unique_ptr<AnalysisView> MakeFrequencyView();    // "Frequency Analyzer"
std::unique_ptr<AnalysisView> MakeRegressionView();   // "Regression Analyzer"
std::unique_ptr<AnalysisView> MakeConjunctionView();  // "Conjunction Analyzer"
std::unique_ptr<AnalysisView> MakeOverdueView();      // "'OVERDUE' Chart"
std::unique_ptr<AnalysisView> MakePatternsView();     // "Patterns", redraw = PatternRows

// Archive analyses and the ticket.
std::unique_ptr<AnalysisView> MakeFrequencyChartView();  // "Frequency Chart"
std::unique_ptr<AnalysisView> MakeTrendGraphView();      // "Trend Graph"
std::unique_ptr<AnalysisView> MakeSkipTableView();       // "Skipping Habit Table", redraw = SkipTable
std::unique_ptr<AnalysisView> MakeRandomTicketView();    // "Random Numbers Generator"

}  // namespace lumora
