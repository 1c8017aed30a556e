// MainWindow: the main window and the base of every analysis window. It carries the program's
// one command table; each handler tests ViewState itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/window.h"

namespace lumora {

class App;

// Ids of the command table.
namespace command {
inline constexpr int About = 12;
inline constexpr int PeriodFirst = 101, PeriodLast = 106;
inline constexpr int HelpFirst = 109, HelpLast = 118;
inline constexpr int GoBackFirst = 301, GoBackLast = 304;
inline constexpr int GoForwardFirst = 401, GoForwardLast = 404;
inline constexpr int NumberFirst = 601, NumberLast = 635;
inline constexpr int YearButtonFirst = 717, YearButtonLast = 721;
inline constexpr int LaunchFirst = 1000, LaunchLast = 1009;
inline constexpr int SaveAndExit = 1000;  // window 13's own button 1000
inline constexpr int ExitProgram = 1010;
inline constexpr int AnalysisExit = 1013;
inline constexpr int NumberDown = 1015, NumberUp = 1016;
inline constexpr int FollowOnExit = 1017;
inline constexpr int NewRandomNumbers = 1019;
inline constexpr int OpenFollowOn = 1020;
inline constexpr int StepFirst = 1021, StepLast = 1026;
inline constexpr int HelpDateSelectFirst = 1131;  // 1131, 1132, 1151, 1152, 1161, 1162
// The help items of the date-selection windows and their follow-on windows.
inline constexpr int HelpFrequencyChartSelect = 1131, HelpFrequencyChart = 1132;
inline constexpr int HelpDataEntrySelect = 1151, HelpDataEntry = 1152;
inline constexpr int HelpTrendGraphSelect = 1161, HelpTrendGraph = 1162;
inline constexpr int RedrawCalendar = 11115;
inline constexpr int RedrawPatterns = 11116;
inline constexpr int RedrawSkipTable = 11117;
inline constexpr int EntryUpdate = 11118;
}  // namespace command

// A push button of a window's layout, in client pixels.
struct ButtonPlace {
  int id;
  std::string_view caption;
  int x, y, width, height;
};

class MainWindow : public Window {
 public:
  // The main window itself.
  explicit MainWindow(App& app);
  ~MainWindow() override;

  void OnCommand(int id) override;  // the command table
  void Paint(Canvas& canvas) override;
  void OnCloseRequest() override;
  // Escape in an analysis window does what its "Exit" button does; the main window has none.
  bool OnKey(const KeyPress& key) override;
  // A results file dropped on the main window: offered for import while ViewState is 0.
  void OnDropFile(const std::string& path) override;

  App& app() const { return *app_; }

 protected:
  // An analysis window: popup with a caption bar only, over `parent`.
  MainWindow(App& app, MainWindow& parent, std::string caption);

  // Creates the buttons in this order, which is also the order Tab moves the focus in.
  void AddButtons(std::span<const ButtonPlace> buttons);

  // The drawing area (3,3)-(637,394), marked for repaint without erasing.
  void RequestRepaint();

  // Hooks of the table's per-window rows; the defaults do nothing.
  virtual void DateSelection(int /*id*/) {}  // 1020, 1021..1026, 301..304, 401..404
  virtual void RedrawCalendar() {}           // 11115
  virtual void RedrawPatterns() {}           // 11116
  virtual void RedrawSkipTable() {}          // 11117
  virtual void EntryUpdate() {}              // 11118

 private:
  // The handlers of the command table, one per row; each tests ViewState itself.
  void Launch(int id);              // 1000..1009
  void ExitProgram(int id);         // 1010
  void AnalysisExit(int id);        // 1013
  void FollowOnExit(int id);        // 1017
  void ChoosePeriodButton(int id);  // 717..721
  void NumberDown(int id);          // 1015
  void NumberUp(int id);            // 1016
  void ChooseNumber(int id);        // 601..635
  void ChoosePeriod(int id);        // 101..106
  void NewRandomNumbers(int id);    // 1019
  void ChooseDate(int id);          // 1020..1026, 301..304, 401..404
  void ShowHelp(int id);            // 12, 109..118, 1131, 1132, 1151, 1152, 1161, 1162
  void RunRedrawCalendar(int id);   // 11115
  void RunRedrawPatterns(int id);   // 11116
  void RunRedrawSkipTable(int id);  // 11117
  void RunEntryUpdate(int id);      // 11118

  // After a new TestedNumber or PeriodIndex: the Skipping Habit Table redraws only its table.
  void ShowNewChoice();

  App* app_;
  bool isMain_;
  const Bitmap* picture_ = nullptr;  // "BITMAP_1"; the analysis windows keep none
};

}  // namespace lumora
