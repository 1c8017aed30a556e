// The main window (picture, eleven launch buttons, menu "menum") and the program's one command
// table, which every analysis window inherits.
#include "shell/main_window.h"

#include <cassert>
#include <string_view>

#include "platform/desktop.h"
#include "resources/dialogs.h"
#include "resources/menus.h"
#include "shell/analysis_window.h"
#include "shell/app.h"
#include "shell/results_drop.h"

namespace lumora {
namespace {

constexpr std::string_view kMainCaption = "Lumora 'Vantle 5' Lottery Analyzer";
constexpr std::string_view kMainMenu = "menum";
constexpr std::string_view kPicture = "BITMAP_1";
constexpr Point kPictureAt{249, 40};

// In tab order: the left column steps 20 pixels right per row, the right column 20 left, and
// "Exit Program" stands between their tops.
constexpr ButtonPlace kLaunchButtons[] = {
    {1000, "Frequency Analyses", 10, 260, 229, 35},
    {1001, "Regression Analyses", 30, 295, 229, 35},
    {1002, "Conjunction Analyses", 50, 330, 229, 35},
    {1003, "'OVERDUE' Chart", 70, 365, 229, 35},
    {1004, "Frequency Chart", 90, 400, 229, 35},
    {1005, "Patterns", 399, 260, 229, 35},
    {1008, "Skipping Habit Table", 379, 295, 229, 35},
    {1007, "Archives and Trend Analyses", 359, 330, 229, 35},
    {1006, "Enter New or Change Old Data", 339, 365, 229, 35},
    {1009, "Random Generator", 319, 400, 229, 35},
    {1010, "Exit Program", 259, 260, 120, 70},
};

// What a follow-on window gives back to its date-selection window when it closes.
struct FollowOn {
  std::int16_t viewState;
  std::int16_t parentViewState;
  int parentHelpItem;
};
constexpr FollowOn kFollowOns[] = {{11, 5, command::HelpFrequencyChartSelect},
                                   {12, 8, command::HelpTrendGraphSelect},
                                   {13, 7, command::HelpDataEntrySelect}};

// Main-menu items grayed while an analysis window is open.
void EnableMainMenuItems(Window& main, bool enabled) {
  main.EnableMenuItem(command::About, enabled);
  for (int id = command::HelpFirst; id <= command::HelpLast; ++id) main.EnableMenuItem(id, enabled);
}

}  // namespace

MainWindow::MainWindow(App& app)
    : Window(app.desktop(), nullptr, std::string(kMainCaption),
             WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::MinimiseBox),
      app_(&app),
      isMain_(true),
      picture_(&ResourceBitmap(kPicture)) {
  AddButtons(kLaunchButtons);
  SetMenu(MenuNamed(kMainMenu));
  SharedSelection& selection = app.selection();
  selection.ViewState = 0;
  app.GenerateRandomSet();
  selection.TestedNumber = 1;
}

MainWindow::MainWindow(App& app, MainWindow& parent, std::string caption)
    : Window(app.desktop(), &parent, std::move(caption), WindowStyle::Caption),
      app_(&app),
      isMain_(false) {}

// The picture is embedded and shared, so releasing it is only dropping the reference.
MainWindow::~MainWindow() { picture_ = nullptr; }

void MainWindow::OnCommand(int id) {
  using Handler = void (MainWindow::*)(int);
  struct Entry {
    int first, last;
    Handler handler;
  };
  static constexpr Entry kCommandTable[] = {
      {command::LaunchFirst, command::LaunchLast, &MainWindow::Launch},
      {command::ExitProgram, command::ExitProgram, &MainWindow::ExitProgram},
      {command::AnalysisExit, command::AnalysisExit, &MainWindow::AnalysisExit},
      {command::FollowOnExit, command::FollowOnExit, &MainWindow::FollowOnExit},
      {command::YearButtonFirst, command::YearButtonLast, &MainWindow::ChoosePeriodButton},
      {command::NumberDown, command::NumberDown, &MainWindow::NumberDown},
      {command::NumberUp, command::NumberUp, &MainWindow::NumberUp},
      {command::NumberFirst, command::NumberLast, &MainWindow::ChooseNumber},
      {command::PeriodFirst, command::PeriodLast, &MainWindow::ChoosePeriod},
      {command::NewRandomNumbers, command::NewRandomNumbers, &MainWindow::NewRandomNumbers},
      {command::OpenFollowOn, command::OpenFollowOn, &MainWindow::ChooseDate},
      {command::StepFirst, command::StepLast, &MainWindow::ChooseDate},
      {command::GoBackFirst, command::GoBackLast, &MainWindow::ChooseDate},
      {command::GoForwardFirst, command::GoForwardLast, &MainWindow::ChooseDate},
      {command::About, command::About, &MainWindow::ShowHelp},
      {command::HelpFirst, command::HelpLast, &MainWindow::ShowHelp},
      {command::HelpFrequencyChartSelect, command::HelpFrequencyChart, &MainWindow::ShowHelp},
      {command::HelpDataEntrySelect, command::HelpDataEntry, &MainWindow::ShowHelp},
      {command::HelpTrendGraphSelect, command::HelpTrendGraph, &MainWindow::ShowHelp},
      {command::RedrawCalendar, command::RedrawCalendar, &MainWindow::RunRedrawCalendar},
      {command::RedrawPatterns, command::RedrawPatterns, &MainWindow::RunRedrawPatterns},
      {command::RedrawSkipTable, command::RedrawSkipTable, &MainWindow::RunRedrawSkipTable},
      {command::EntryUpdate, command::EntryUpdate, &MainWindow::RunEntryUpdate},
  };
  for (const Entry& entry : kCommandTable) {
    if (id >= entry.first && id <= entry.last) {
      (this->*entry.handler)(id);
      return;
    }
  }
}

void MainWindow::Paint(Canvas& canvas) {
  if (picture_ != nullptr) canvas.DrawBitmap(kPictureAt.x, kPictureAt.y, *picture_);
}

// The main window's Close ends the program whatever is open on top of it. An analysis window
// has no system menu; it is left only through its own exit button, which restores ViewState.
void MainWindow::OnCloseRequest() {
  if (isMain_) Close();
}

// Like a launch button, only while the main window is on top.
void MainWindow::OnDropFile(const std::string& path) {
  if (app_->selection().ViewState != 0) return;
  OfferImport(*app_, *this, path);
}

void MainWindow::AddButtons(std::span<const ButtonPlace> buttons) {
  for (const ButtonPlace& b : buttons) {
    AddButton(b.id, std::string(b.caption), b.x, b.y, b.width, b.height);
  }
}

void MainWindow::RequestRepaint() { Invalidate(kDrawingArea); }

void MainWindow::Launch(int id) {
  SharedSelection& selection = app_->selection();
  if (selection.ViewState != 0) return;
  MainWindow& main = *app_->Main();
  EnableMainMenuItems(main, false);
  std::unique_ptr<MainWindow> window = MakeLaunchedWindow(*app_, main, id);
  assert(window != nullptr && selection.ViewState != 0);
  app_->Show(std::move(window));
}

void MainWindow::ExitProgram(int) {
  if (app_->selection().ViewState == 0) Close();
}

void MainWindow::AnalysisExit(int) {
  SharedSelection& selection = app_->selection();
  if (selection.ViewState >= 11) return;
  if (Parent() == nullptr) return;  // the main window has no such button
  EnableMainMenuItems(*Parent(), true);
  selection.ViewState = 0;
  Close();
}

void MainWindow::FollowOnExit(int) {
  SharedSelection& selection = app_->selection();
  Window* parent = Parent();
  if (parent == nullptr) return;
  for (int id = command::GoBackFirst; id <= command::GoBackLast; ++id) {
    parent->EnableMenuItem(id, true);
  }
  for (int id = command::GoForwardFirst; id <= command::GoForwardLast; ++id) {
    parent->EnableMenuItem(id, true);
  }
  for (const FollowOn& followOn : kFollowOns) {
    if (selection.ViewState == followOn.viewState) {
      selection.ViewState = followOn.parentViewState;
      parent->EnableMenuItem(followOn.parentHelpItem, true);
      break;
    }
  }
  Close();
}

void MainWindow::ChoosePeriodButton(int id) {
  app_->selection().PeriodIndex = static_cast<std::int16_t>(id - (command::YearButtonFirst - 1));
  RequestRepaint();
}

void MainWindow::NumberDown(int) {
  std::int16_t& number = app_->selection().TestedNumber;
  number = number <= 1 ? kNumbers : static_cast<std::int16_t>(number - 1);
  ShowNewChoice();
}

void MainWindow::NumberUp(int) {
  std::int16_t& number = app_->selection().TestedNumber;
  number = number >= kNumbers ? 1 : static_cast<std::int16_t>(number + 1);
  ShowNewChoice();
}

void MainWindow::ChooseNumber(int id) {
  app_->selection().TestedNumber = static_cast<std::int16_t>(id - (command::NumberFirst - 1));
  ShowNewChoice();
}

void MainWindow::ChoosePeriod(int id) {
  app_->selection().PeriodIndex = static_cast<std::int16_t>(id - (command::PeriodFirst - 1));
  ShowNewChoice();
}

void MainWindow::ShowNewChoice() {
  constexpr std::int16_t kSkipTableView = 9;
  if (app_->selection().ViewState == kSkipTableView) {
    app_->desktop().SendCommand(command::RedrawSkipTable);
  } else {
    RequestRepaint();
  }
}

// The repaint is only marked here and runs after the handler, so it shows the new ticket.
void MainWindow::NewRandomNumbers(int) {
  RequestRepaint();
  app_->GenerateRandomSet();
}

void MainWindow::ChooseDate(int id) {
  if (app_->selection().ViewState <= 10) DateSelection(id);
}

void MainWindow::ShowHelp(int id) {
  const DialogResource* dialog = DialogForCommand(id);
  assert(dialog != nullptr);
  app_->RunDialog(*this, dialog->name);
}

// The internal redraw commands run in the window on top, which alone overrides its hook.
void MainWindow::RunRedrawCalendar(int) { RedrawCalendar(); }
void MainWindow::RunRedrawPatterns(int) { RedrawPatterns(); }
void MainWindow::RunRedrawSkipTable(int) { RedrawSkipTable(); }
void MainWindow::RunEntryUpdate(int) { EntryUpdate(); }

bool MainWindow::OnKey(const KeyPress& key) {
  if (key.key != Key::Escape || isMain_) return false;
  // A follow-on window's exit is 1017, every other analysis window's 1013.
  for (const int exit : {command::FollowOnExit, command::AnalysisExit}) {
    for (const Window::Button& button : Buttons()) {
      if (button.id == exit) {
        OnCommand(exit);
        return true;
      }
    }
  }
  return false;
}

}  // namespace lumora
