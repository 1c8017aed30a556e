// The analysis windows that show one chart, described as data: caption, ViewState, menu and
// buttons of each, around the view that draws it.
#include "shell/analysis_window.h"

#include <cassert>
#include <span>

#include "analyses/window_tables.h"
#include "resources/menus.h"
#include "shell/app.h"
#include "shell/date_select_window.h"

namespace lumora {
namespace {

// The button rows along the bottom of the windows.
constexpr int kRowY = 395, kRowHeight = 40;

// Each button starts where the one before ends: 7 + 104 = 111, 111 + 104 = 215, and so on. The
// last is one pixel wider, so the row ends at 527 + 105 = 632, the right edge the other rows on
// kRowY share.
constexpr ButtonPlace kPeriodButtons[] = {
    {717, "Year", 7, kRowY, 104, kRowHeight},       {718, "6 Months", 111, kRowY, 104, kRowHeight},
    {719, "3 Months", 215, kRowY, 104, kRowHeight}, {720, "6 Weeks", 319, kRowY, 104, kRowHeight},
    {721, "3 Weeks", 423, kRowY, 104, kRowHeight},  {1013, "Exit", 527, kRowY, 105, kRowHeight},
};
constexpr ButtonPlace kRegressionButtons[] = {
    {1015, "Number DOWN", 7, kRowY, 208, kRowHeight},
    {1016, "Number UP", 215, kRowY, 208, kRowHeight},
    {1013, "Exit", 423, kRowY, 209, kRowHeight},
};
constexpr ButtonPlace kNumberDnButtons[] = {
    {1015, "Number DN", 7, kRowY, 208, kRowHeight},
    {1016, "Number UP", 215, kRowY, 208, kRowHeight},
    {1013, "Exit", 423, kRowY, 209, kRowHeight},
};
// Same row as kNumberDnButtons except for the Exit id: the two follow-on windows use 1017, the
// windows launched directly from the main window use 1013.
constexpr ButtonPlace kTrendGraphButtons[] = {
    {1015, "Number DN", 7, kRowY, 208, kRowHeight},
    {1016, "Number UP", 215, kRowY, 208, kRowHeight},
    {1017, "Exit", 423, kRowY, 209, kRowHeight},
};
constexpr ButtonPlace kExitOnly[] = {{1013, "Exit", 7, kRowY, 625, kRowHeight}};
// This row sits higher and is taller than the shared one, so it does not use kRowY and kRowHeight.
constexpr ButtonPlace kRandomButtons[] = {
    {1019, "Generate New Random Numbers", 7, 386, 410, 50},
    {1013, "Exit", 417, 386, 215, 50},
};
constexpr ButtonPlace kFrequencyChartButtons[] = {{1017, "Exit", 403, 396, 230, 40}};

enum class Period { Kept, StartsOnYear };  // windows with a period choice open on the past year

// One constant per window. The views and the span only refer to constants with static lifetime, so
// a layout owns nothing and can be reused each time its window opens.
struct WindowLayout {
  std::string_view caption;
  std::int16_t viewState;
  // The name must exist in the menu resources. It does not always follow viewState: 1 to 9 use
  // "menu" plus that digit, but 10 uses "menu0", 11 "menu_1" and 12 "menu_2".
  std::string_view menu;
  std::span<const ButtonPlace> buttons;
  Period period;
  // A factory rather than an object, because each window owns its view and needs a fresh one.
  std::unique_ptr<AnalysisView> (*makeView)();
};

constexpr WindowLayout kFrequency{
    kFrequencyCaption, 1, "menu1", kPeriodButtons, Period::StartsOnYear, &MakeFrequencyView};
constexpr WindowLayout kRegression{kRegressionCaption, 2, "menu2", kRegressionButtons, Period::Kept,
                                   &MakeRegressionView};
constexpr WindowLayout kConjunction{
    kConjunctionCaption, 3, "menu3", kPeriodButtons, Period::StartsOnYear, &MakeConjunctionView};
constexpr WindowLayout kOverdue{kOverdueCaption, 4, "menu4", kExitOnly, Period::Kept,
                                &MakeOverdueView};
constexpr WindowLayout kPatterns{kPatternsCaption, 6, "menu6", kExitOnly, Period::Kept,
                                 &MakePatternsView};
// PeriodIndex is reset here too, although this button row offers no periods.
constexpr WindowLayout kSkipTable{
    kSkipTableCaption, 9, "menu9", kNumberDnButtons, Period::StartsOnYear, &MakeSkipTableView};
constexpr WindowLayout kRandom{kRandomTicketCaption, 10,           "menu0",
                               kRandomButtons,       Period::Kept, &MakeRandomTicketView};
constexpr WindowLayout kFrequencyChart{
    kFrequencyChartCaption, 11,           "menu_1",
    kFrequencyChartButtons, Period::Kept, &MakeFrequencyChartView};
constexpr WindowLayout kTrendGraph{kTrendGraphCaption, 12,           "menu_2",
                                   kTrendGraphButtons, Period::Kept, &MakeTrendGraphView};

// These two must equal the viewState in kPatterns and kSkipTable. Nothing checks it, and on a
// mismatch the redraw functions below would return without drawing.
constexpr std::int16_t kPatternsView = 6;
constexpr std::int16_t kSkipTableView = 9;

// Builds the window but does not show it; the caller receives ownership.
std::unique_ptr<MainWindow> MakeAnalysisWindow(App& app, MainWindow& parent,
                                               const WindowLayout& layout) {
  // makeView runs as an argument, so the view exists before the constructor sets ViewState.
  auto window =
      std::make_unique<AnalysisWindow>(app, parent, std::string(layout.caption), layout.viewState,
                                       layout.menu, layout.buttons, layout.makeView());
  // Set after construction but before the caller gets the window. With Period::Kept the choice
  // made in an earlier window carries over.
  if (layout.period == Period::StartsOnYear) app.selection().PeriodIndex = 1;
  return window;
}

}  // namespace

AnalysisWindow::AnalysisWindow(App& app, MainWindow& parent, std::string caption,
                               std::int16_t viewState, std::string_view menuName,
                               std::span<const ButtonPlace> buttons,
                               std::unique_ptr<AnalysisView> view)
    : MainWindow(app, parent, std::move(caption)), view_(std::move(view)), viewState_(viewState) {
  // Checks the member, since the parameter is already empty after the move.
  assert(view_ != nullptr);
  // The shared ViewState is overwritten by the next window constructed, so later tests use this
  // window's own viewState_.
  app.selection().ViewState = viewState;
  AddButtons(buttons);
  SetMenu(MenuNamed(menuName));
}

// The context is built anew for each call, so a paint after a saved draw or an import uses the
// current history and table.
void AnalysisWindow::Paint(Canvas& canvas) {
  AnalysisContext context = app().Context();
  view_->Paint(canvas, context);
}

// The view interprets the click and only reports what has to follow. Redraw goes out as a command
// instead of being drawn here, and has no effect outside the Patterns window.
void AnalysisWindow::OnLeftDown(int x, int y) {
  AnalysisContext context = app().Context();
  switch (view_->OnLeftDown(x, y, context)) {
    case ClickEffect::None:
      break;
    case ClickEffect::Repaint:
      RequestRepaint();
      break;
    case ClickEffect::Redraw:
      if (viewState_ == kPatternsView) app().desktop().SendCommand(command::RedrawPatterns);
      break;
  }
}

// Returns nullopt, not an empty string, when the view has no table to offer.
std::optional<std::string> AnalysisWindow::CopyText() const {
  const std::optional<FigureTable> table = view_->Table(app().Context());
  if (!table) return std::nullopt;
  return FormatTabSeparated(*table);
}

// Draws on a canvas obtained here, outside Paint, and lets the view update its picture through
// Redraw.
void AnalysisWindow::RedrawPatterns() {
  if (viewState_ != kPatternsView) return;
  Canvas canvas = GetCanvas();
  AnalysisContext context = app().Context();
  view_->Redraw(canvas, context);
}

// Calls the same view_->Redraw as RedrawPatterns; the viewState_ test alone decides which of the
// two a window answers.
void AnalysisWindow::RedrawSkipTable() {
  if (viewState_ != kSkipTableView) return;
  Canvas canvas = GetCanvas();
  AnalysisContext context = app().Context();
  view_->Redraw(canvas, context);
}

// Constructing the window already changes the shared selection. For example, 1000 uses kFrequency,
// which sets ViewState to 1 and PeriodIndex to 1.
std::unique_ptr<MainWindow> MakeLaunchedWindow(App& app, MainWindow& main, int launchButton) {
  switch (launchButton) {
    case 1000:
      return MakeAnalysisWindow(app, main, kFrequency);
    case 1001:
      return MakeAnalysisWindow(app, main, kRegression);
    case 1002:
      return MakeAnalysisWindow(app, main, kConjunction);
    case 1003:
      return MakeAnalysisWindow(app, main, kOverdue);
    case 1004:
      return MakeDateSelectWindow(app, main, DateSelectKind::FrequencyChart);
    case 1005:
      return MakeAnalysisWindow(app, main, kPatterns);
    case 1006:
      return MakeDateSelectWindow(app, main, DateSelectKind::DataEntry);
    case 1007:
      return MakeDateSelectWindow(app, main, DateSelectKind::TrendGraph);
    case 1008:
      return MakeAnalysisWindow(app, main, kSkipTable);
    case 1009:
      return MakeAnalysisWindow(app, main, kRandom);
    default:
      // With NDEBUG defined the assert disappears and the caller receives a null pointer.
      assert(false && "not a launch button");
      return nullptr;
  }
}

// Sets ViewState to 11 and leaves PeriodIndex alone, unlike the kFrequency window of button 1000.
std::unique_ptr<MainWindow> MakeFrequencyChartWindow(App& app, MainWindow& parent) {
  return MakeAnalysisWindow(app, parent, kFrequencyChart);
}

std::unique_ptr<MainWindow> MakeTrendGraphWindow(App& app, MainWindow& parent) {
  return MakeAnalysisWindow(app, parent, kTrendGraph);
}

}  // namespace lumora
