// Texts and layout of the import dialogs, in dialog units (2 pixels each way).
#include "shell/import_dialogs.h"

#include "base/text.h"

namespace lumora {

namespace {
// These views point at string literals, which live for the whole run; only the question and the
// reason passed in by callers have a lifetime to watch.
constexpr std::string_view kQuestionName = "ImportResults";
constexpr std::string_view kQuestionCaption = "Import Results";
constexpr std::string_view kKeptText = "The present history is kept as history.sqlite3.bak.";
constexpr std::string_view kRefusedName = "ResultsNotImported";
constexpr std::string_view kRefusedCaption = "Results Not Imported";
constexpr std::string_view kRefusedWhat = "The file was not imported; the history is as it was.";

// Both dialogs: 230 x 104 units over the main window's client area.
constexpr int kX = 45, kY = 50, kWidth = 230, kHeight = 104;
// 10 + 210 leaves a right margin of 10 in the 230-unit width, equal to the left one.
constexpr int kTextX = 10, kTextWidth = 210;
constexpr int kButtonY = kHeight - kDialogOkHeight - 6;
constexpr int kButtonGap = 20;

// Digits grouped by thousands, as the count of draws reads in a sentence.
std::string Grouped(int n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right, so an insertion never shifts the places still to come: 1234567
  // becomes 1234,567, then 1,234,567. Up to three digits the loop does not run.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}
}  // namespace

std::string ImportQuestion(const ImportPlan& plan) {
  // Only the file name is shown, without its folder. Each date is copied into a string while the
  // temporary behind its view still exists.
  return "Replace the history with the " + Grouped(plan.DrawCount()) + " draws from " +
         ShownText(plan.file.filename().string()) + " (" +
         std::string(FormatDateText(plan.FirstDate()).view()) + " to " +
         std::string(FormatDateText(plan.LastDate()).view()) + ")?";
}

DialogResource ImportQuestionDialog(std::string_view question) {
  DialogResource dialog{
      kQuestionName,
      kQuestionCaption,
      kX,
      kY,
      kWidth,
      kHeight,
      {
          {DialogItemKind::Text, kTextX, 10, kTextWidth, 36, question},
          {DialogItemKind::Text, kTextX, 52, kTextWidth, 20, kKeptText},
      },
      kWidth / 2 - kDialogOkWidth - kButtonGap / 2,
      kButtonY,
  };
  dialog.cancel = true;
  // OK ends at 115 - 10 = 105 and Cancel starts at 115 + 10 = 125, which centres the 20-unit gap.
  dialog.cancelX = kWidth / 2 + kButtonGap / 2;
  dialog.cancelY = kButtonY;
  return dialog;
}

DialogResource ImportRefusedDialog(std::string_view reason) {
  // The reason gets the taller box, y 28 to 72, directly below the fixed sentence; the single
  // button is centred.
  return {
      kRefusedName,
      kRefusedCaption,
      kX,
      kY,
      kWidth,
      kHeight,
      {
          {DialogItemKind::Text, kTextX, 8, kTextWidth, 20, kRefusedWhat},
          {DialogItemKind::Text, kTextX, 28, kTextWidth, 44, reason},
      },
      (kWidth - kDialogOkWidth) / 2,
      kButtonY,
  };
}

}  // namespace lumora
