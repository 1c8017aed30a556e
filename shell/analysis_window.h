// The analysis windows that show one chart: a MainWindow frame around an AnalysisView.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "analyses/analysis_view.h"
#include "shell/main_window.h"

namespace lumora {

class AnalysisWindow : public MainWindow {
 public:
  // Sets ViewState, creates `buttons` in their order and loads the menu resource `menuName`.
  AnalysisWindow(App& app, MainWindow& parent, std::string caption, std::int16_t viewState,
                 std::string_view menuName, std::span<const ButtonPlace> buttons,
                 std::unique_ptr<AnalysisView> view);

  void Paint(Canvas& canvas) override;
  void OnLeftDown(int x, int y) override;
  // The figures of the chart as last drawn, tab-separated with a header row.
  std::optional<std::string> CopyText() const override;

 protected:
  void RedrawPatterns() override;   // only the Patterns window answers
  void RedrawSkipTable() override;  // only the Skipping Habit Table answers

 private:
  std::unique_ptr<AnalysisView> view_;
  std::int16_t viewState_;
};

// The window a launch button 1000..1009 of the main window opens (1004, 1006 and 1007 open
// date-selection windows, see date_select_window.h).
std::unique_ptr<MainWindow> MakeLaunchedWindow(App& app, MainWindow& main, int launchButton);

// Follow-on windows opened by a date-selection window over itself.
std::unique_ptr<MainWindow> MakeFrequencyChartWindow(App& app, MainWindow& parent);  // 11
std::unique_ptr<MainWindow> MakeTrendGraphWindow(App& app, MainWindow& parent);      // 12

}  // namespace lumora
