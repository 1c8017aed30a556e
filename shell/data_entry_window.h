// "Enter New Data": the five numbers of a new draw, or a correction, picked on a grid of the
// numbers 1..35 and saved through the application's store.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "history/draw_history.h"
#include "shell/main_window.h"
#include "shell/outline_box.h"

namespace lumora {

// The grid: number n stands in column (n - 1) div 7 and row (n - 1) mod 7, so the first column
// holds 1..7 from top to bottom.
namespace entry_grid {
inline constexpr int kColumns = 5;
inline constexpr int kRows = 7;

constexpr int ColumnOf(int n) { return (n - 1) / kRows; }
constexpr int RowOf(int n) { return (n - 1) % kRows; }
constexpr OutlineBox CellBox(int n) {
  return {41 * ColumnOf(n) + 74, 39 * RowOf(n) + 141, 41 * ColumnOf(n) + 111, 39 * RowOf(n) + 176};
}
constexpr OutlineBox MarkBox(int n) {
  return {41 * ColumnOf(n) + 80, 39 * RowOf(n) + 146, 41 * ColumnOf(n) + 106, 39 * RowOf(n) + 172};
}

// Only clicks inside this band reach EntryUpdate: 73 < x < 300 and 142 < y < 411.
constexpr bool InClickBand(int x, int y) { return x > 73 && x < 300 && y > 142 && y < 411; }

// The number a click at client (x, y) hits, or 0. The bands are 41 pixels wide and 39 high and
// reach into the gaps between the cell boxes; x = 278..299 gives a sixth column, no number.
int NumberAtClick(int x, int y);
}  // namespace entry_grid

// Toggles number n in the selection: a selected number is removed, another one fills the first
// empty slot (or is ignored when five are selected); then the slots are sorted ascending, empty
// slots (0) first. Returns n when it was removed, else 0.
int ToggleEntryNumber(Draw& selection, int n);

class DataEntryWindow : public MainWindow {
 public:
  DataEntryWindow(App& app, MainWindow& parent);

  void Paint(Canvas& canvas) override;
  void OnLeftDown(int x, int y) override;
  void OnCommand(int id) override;  // its own "Save New Data and Exit", then the table
  // A number typed on the keyboard (one or two digits, ended by a pause, Space or Enter)
  // toggles as a click on its cell; Backspace deselects the number chosen last.
  bool OnKey(const KeyPress& key) override;
  void OnTimer() override;  // the pause after a typed digit

  const Draw& Selection() const { return EntrySelection; }
  bool Invalid() const { return EntryInvalid != 0; }

 protected:
  void EntryUpdate() override;

 private:
  // Applies the click at (MouseX, MouseY) and draws the slots, the marks and the validity line.
  void UpdateEntry(Canvas& canvas);
  void SaveAndExit();
  void ClickCell(int n);  // as a left click on the cell of number n
  void EndTypedNumber();
  void NoteToggle(int n, int removed);
  void ShowNotSaved(const std::string& reason);

  int entryRow_;  // the year-table row being edited, fixed while the window is open
  Draw EntrySelection{};
  int EntryInvalid = 1;
  int MouseX = 0;
  int MouseY = 0;
  int typed_ = 0;        // the digits typed so far, as a number
  int typedDigits_ = 0;  // 0, or 1 while a second digit may follow
  // The numbers chosen in this window, in the order chosen; deselected ones leave it.
  std::array<int, 5> chosen_{};
  int chosenCount_ = 0;
};

std::unique_ptr<MainWindow> MakeDataEntryWindow(App& app, MainWindow& parent);

}  // namespace lumora
