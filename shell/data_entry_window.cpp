// DataEntryWindow: picks five numbers on the grid, shows whether they can be saved, and saves
// them durably; a save the store refuses keeps the window and its selection open.
#include "shell/data_entry_window.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/resource_types.h"
#include "resources/menus.h"
#include "shell/app.h"

namespace lumora {

namespace {

constexpr std::string_view kCaption = "Enter New Data";
constexpr std::int16_t kViewState = 13;
constexpr int kSlots = 5;

// A paint sets MouseX here, far right of the grid, so that its update pass only draws.
constexpr int kNoClickX = 1000;

// The click bands start just left of and above the first cell box.
constexpr int kBandLeft = 73;
constexpr int kBandTop = 140;
constexpr int kBandWidth = 41;
constexpr int kBandHeight = 39;

constexpr int kBorderWidth = 3;
constexpr int kPanelBorderWidth = 5;
constexpr int kSlotBorderWidth = 3;
constexpr int kCellBorderWidth = 3;
constexpr int kMarkWidth = 4;
// A typed digit waits this long for a second one before it stands alone.
constexpr int kTypingPauseMs = 1000;
constexpr int kMaxTypedDigits = 2;

constexpr OutlineBox SlotBox(int j) { return {52 * j, 67, 52 * j + 38, 103}; }
constexpr Point SlotTextAt(int j) { return {52 * j + 6, 77}; }
constexpr Point CellTextAt(int n) {
  return {41 * entry_grid::ColumnOf(n) + 85, 39 * entry_grid::RowOf(n) + 151};
}

constexpr std::string_view kValidText = "    Data is VALID and CAN be Saved   ";
constexpr Point kValidAt{54, 114};
constexpr std::string_view kInvalidText = "Data is INVALID and CAN'T be Saved";
constexpr Point kInvalidAt{57, 114};

struct PlacedText {
  std::string_view text;
  Point at;
};
constexpr PlacedText kHintLines[] = {
    {"Use  Left Mouse Button  to  Select  or", {373, 260}},
    {"Deselect  Numbers.    Unwanted  Old", {373, 280}},
    {"Numbers Should be First Deselected.", {373, 300}},
    {"Enter New Data for:", {41, 7}},
};
constexpr Point kDateAt{80, 33};

// The failed-save dialog, in dialog units over the window's client area.
constexpr std::string_view kNotSavedName = "DrawNotSaved";
constexpr std::string_view kNotSavedCaption = "Draw Not Saved";
constexpr std::string_view kNotSavedWhat = "The draw was not saved.";
constexpr std::string_view kNotSavedAdvice =
    "The numbers are still selected. Close this message to try again or to exit.";
constexpr int kNotSavedX = 50, kNotSavedY = 50, kNotSavedWidth = 218, kNotSavedHeight = 124;
constexpr int kNotSavedTextX = 10, kNotSavedTextWidth = 198;

}  // namespace

int entry_grid::NumberAtClick(int x, int y) {
  // Truncated toward zero, so the bands are only meaningful together with InClickBand.
  const int c = static_cast<int>(std::trunc((x - kBandLeft) / static_cast<double>(kBandWidth)));
  const int r = static_cast<int>(std::trunc((y - kBandTop) / static_cast<double>(kBandHeight)));
  if (c < 0 || c >= kColumns || r < 0 || r >= kRows) return 0;
  return kRows * c + r + 1;
}

int ToggleEntryNumber(Draw& selection, int n) {
  assert(n >= 1 && n <= kNumbers);
  int removed = 0;
  for (std::uint8_t& slot : selection) {
    if (slot == n) {
      slot = 0;
      removed = n;
    }
  }
  if (removed == 0) {
    const auto empty = std::find(selection.begin(), selection.end(), std::uint8_t{0});
    if (empty != selection.end()) *empty = static_cast<std::uint8_t>(n);
  }
  std::sort(selection.begin(), selection.end());
  return removed;
}

DataEntryWindow::DataEntryWindow(App& app, MainWindow& parent)
    : MainWindow(app, parent, std::string(kCaption)), entryRow_(app.selection().EntryRow) {
  assert(entryRow_ >= 1 && entryRow_ <= kYearRows);
  app.selection().ViewState = kViewState;
  AddButton(command::SaveAndExit, "Save New Data and Exit", 353, 140, 279, 80);
  AddButton(command::FollowOnExit, "Exit without Saving", 353, 356, 279, 80);
  // The next draw's row holds five zeros: nothing selected yet.
  EntrySelection = YearRow(app.table(), entryRow_);
  EntryInvalid = std::count(EntrySelection.begin(), EntrySelection.end(), 0) > 0 ? 1 : 0;
  SetMenu(MenuNamed("menu_3"));
}

void DataEntryWindow::Paint(Canvas& canvas) {
  canvas.SetBackColour(palette::LightGrey);
  canvas.DrawBox(1, 1, 636, 438, kBorderWidth, palette::Red);
  canvas.SetTextColour(palette::DarkBlue);
  canvas.FillBox(355, 244, 630, 332, kPanelBorderWidth, palette::Red);
  MouseX = kNoClickX;
  for (const PlacedText& line : kHintLines) canvas.DrawText(line.at.x, line.at.y, line.text);
  canvas.SetTextColour(palette::Yellow);
  canvas.DrawText(kDateAt.x, kDateAt.y, app().selection().SelectedDateText);
  for (int j = 1; j <= kSlots; ++j) {
    const OutlineBox slot = SlotBox(j);
    canvas.FillBox(slot.left, slot.top, slot.right, slot.bottom, kSlotBorderWidth, palette::Red);
  }
  canvas.SetTextColour(palette::DarkBlue);
  char text[8];
  for (int r = 0; r < entry_grid::kRows; ++r) {
    for (int c = 0; c < entry_grid::kColumns; ++c) {
      const int n = entry_grid::kRows * c + r + 1;
      DrawOutline(canvas, entry_grid::CellBox(n), kCellBorderWidth, palette::DarkBlue);
      std::snprintf(text, sizeof text, "%2d", n);
      const Point at = CellTextAt(n);
      canvas.DrawText(at.x, at.y, text);
    }
  }
  UpdateEntry(canvas);
}

void DataEntryWindow::OnLeftDown(int x, int y) {
  MouseX = x;
  MouseY = y;
  if (entry_grid::InClickBand(x, y)) app().desktop().SendCommand(command::EntryUpdate);
}

void DataEntryWindow::EntryUpdate() {
  Canvas canvas = GetCanvas();
  UpdateEntry(canvas);
}

void DataEntryWindow::UpdateEntry(Canvas& canvas) {
  const int n = entry_grid::NumberAtClick(MouseX, MouseY);
  if (n != 0) {
    const int removed = ToggleEntryNumber(EntrySelection, n);
    if (removed != 0)
      DrawOutline(canvas, entry_grid::MarkBox(removed), kMarkWidth, palette::LightGrey);
    NoteToggle(n, removed);
  }

  canvas.SetBackColour(palette::LightGrey);
  canvas.SetTextColour(palette::Blue);
  char text[8];
  for (int j = 1; j <= kSlots; ++j) {
    // Four characters whatever the number, so that a 0 covers an old two-digit number.
    std::snprintf(text, sizeof text, "%3d ", EntrySelection[j - 1]);
    const Point at = SlotTextAt(j);
    canvas.DrawText(at.x, at.y, text);
  }
  EntryInvalid = 0;
  for (std::uint8_t value : EntrySelection) {
    if (value > 0) {
      DrawOutline(canvas, entry_grid::MarkBox(value), kMarkWidth, palette::Red);
    } else {
      EntryInvalid = 1;
    }
  }
  if (EntryInvalid == 0) {
    canvas.SetTextColour(palette::Blue);
    canvas.DrawText(kValidAt.x, kValidAt.y, kValidText);
  } else {
    canvas.SetTextColour(palette::Red);
    canvas.DrawText(kInvalidAt.x, kInvalidAt.y, kInvalidText);
  }
}

void DataEntryWindow::NoteToggle(int n, int removed) {
  auto* const end = chosen_.begin() + chosenCount_;
  if (removed != 0) {
    auto* const at = std::find(chosen_.begin(), end, removed);
    if (at != end) {
      std::copy(at + 1, end, at);
      --chosenCount_;
    }
  } else if (std::find(EntrySelection.begin(), EntrySelection.end(), n) != EntrySelection.end() &&
             chosenCount_ < static_cast<int>(chosen_.size())) {
    chosen_[static_cast<std::size_t>(chosenCount_++)] = n;
  }
}

void DataEntryWindow::ClickCell(int n) {
  const OutlineBox cell = entry_grid::CellBox(n);
  const int x = (cell.left + cell.right) / 2;
  const int y = (cell.top + cell.bottom) / 2;
  assert(entry_grid::NumberAtClick(x, y) == n);
  OnLeftDown(x, y);
}

void DataEntryWindow::EndTypedNumber() {
  const int n = typed_;
  typed_ = 0;
  typedDigits_ = 0;
  KillTimer();
  if (n >= 1 && n <= kNumbers) ClickCell(n);
}

bool DataEntryWindow::OnKey(const KeyPress& key) {
  switch (key.key) {
    case Key::Digit:
      typed_ = typed_ * 10 + (key.letter - '0');
      if (++typedDigits_ == kMaxTypedDigits) {
        EndTypedNumber();
      } else {
        SetTimer(kTypingPauseMs);
      }
      return true;
    case Key::Space:
    case Key::Enter:
      // Without a typed number they press the focused button, as everywhere.
      if (typedDigits_ == 0) return MainWindow::OnKey(key);
      EndTypedNumber();
      return true;
    case Key::Backspace:
      if (typedDigits_ > 0) {
        // A number still being typed is dropped first, as a typing mistake.
        typed_ = 0;
        typedDigits_ = 0;
        KillTimer();
      } else if (chosenCount_ > 0) {
        ClickCell(chosen_[static_cast<std::size_t>(chosenCount_ - 1)]);
      } else if (EntrySelection.back() != 0) {
        // The stored numbers of an old draw were chosen before: the last shown goes first.
        ClickCell(EntrySelection.back());
      }
      return true;
    default:
      return MainWindow::OnKey(key);
  }
}

void DataEntryWindow::OnTimer() {
  if (typedDigits_ > 0) EndTypedNumber();
}

void DataEntryWindow::OnCommand(int id) {
  if (id == command::SaveAndExit) {
    SaveAndExit();
    return;
  }
  MainWindow::OnCommand(id);
}

void DataEntryWindow::SaveAndExit() {
  if (EntryInvalid != 0) return;  // the red line already says it cannot be saved
  const Status saved = app().StoreDraw(entryRow_, EntrySelection);
  if (!saved.ok()) {
    ShowNotSaved(saved.message());
    return;
  }
  // The selection window moves to the saved draw: a new draw is now the newest, row 260.
  SharedSelection& selection = app().selection();
  selection.EntryRow = static_cast<std::int16_t>(std::min(entryRow_, kRingSize));
  selection.SelectedDraw =
      static_cast<std::int16_t>(app().DrawCount() - kYearRows + selection.EntryRow);
  MainWindow::OnCommand(command::FollowOnExit);
}

void DataEntryWindow::ShowNotSaved(const std::string& reason) {
  // The dialog keeps copies of its texts.
  const DialogResource notSaved{
      kNotSavedName,
      kNotSavedCaption,
      kNotSavedX,
      kNotSavedY,
      kNotSavedWidth,
      kNotSavedHeight,
      {
          {DialogItemKind::Text, kNotSavedTextX, 8, kNotSavedTextWidth, 10, kNotSavedWhat},
          {DialogItemKind::Text, kNotSavedTextX, 22, kNotSavedTextWidth, 48, reason},
          {DialogItemKind::Text, kNotSavedTextX, 74, kNotSavedTextWidth, 20, kNotSavedAdvice},
      },
      (kNotSavedWidth - kDialogOkWidth) / 2,
      kNotSavedHeight - kDialogOkHeight - 6,
  };
  app().desktop().RunDialog(*this, notSaved);
}

std::unique_ptr<MainWindow> MakeDataEntryWindow(App& app, MainWindow& parent) {
  return std::make_unique<DataEntryWindow>(app, parent);
}

}  // namespace lumora
