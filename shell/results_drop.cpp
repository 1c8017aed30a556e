// The dialogs of a dropped results file, in dialog units over the main window's client area:
// the question with OK and Cancel, and the refusal with OK.
#include "shell/results_drop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/resource_types.h"
#include "base/text.h"
#include "history/history_store.h"
#include "history/results_import.h"
#include "platform/dialog_box.h"
#include "shell/app.h"
#include "shell/main_window.h"

namespace lumora {

namespace {

constexpr int kLineUnits = 7;  // one text line of the dialog font, in dialog units
constexpr int kDialogX = 59, kDialogY = 50, kDialogWidth = 200;
constexpr int kTextX = 10, kTextWidth = kDialogWidth - 2 * kTextX;
constexpr int kTextWidthPixels = kTextWidth * kDialogUnit;
constexpr int kButtonGap = 20;
constexpr int kBottomMargin = 6;

constexpr std::string_view kAskName = "ImportResults";
constexpr std::string_view kAskCaption = "Import Results";
constexpr int kQuestionLines = 3;
constexpr int kNoteLines = 2;

constexpr std::string_view kRefusedName = "ResultsNotImported";
constexpr std::string_view kRefusedCaption = "Results Not Imported";
constexpr std::string_view kRefusedWhat = "The history was not changed.";
constexpr int kReasonLines = 8;

std::string WithThousands(int n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

std::string DrawDateText(const Date& date) { return std::string(FormatDateText(date).view()); }

// Texts stacked from the top, each given as many lines as it may take.
struct StackedText {
  std::string text;
  int lines;
};

// Builds the dialog and runs it; the dialog keeps copies of its texts.
void RunStacked(App& app, MainWindow& owner, std::string_view name, std::string_view caption,
                const std::vector<StackedText>& texts, DialogButtons buttons, DialogDone done) {
  DialogResource resource{name, caption, kDialogX, kDialogY, kDialogWidth, 0, {}, 0, 0};
  int y = 8;
  for (const StackedText& t : texts) {
    resource.items.push_back(
        {DialogItemKind::Text, kTextX, y, kTextWidth, t.lines * kLineUnits, t.text});
    y += t.lines * kLineUnits + 4;
  }
  y += 4;
  resource.height = y + kDialogOkHeight + kBottomMargin;
  resource.okY = resource.cancelY = y;
  if (buttons == DialogButtons::Ok) {
    resource.okX = (kDialogWidth - kDialogOkWidth) / 2;
  } else {
    resource.buttons = DialogButtons::OkCancel;
    resource.okX = (kDialogWidth - kButtonGap) / 2 - kDialogOkWidth;
    resource.cancelX = (kDialogWidth + kButtonGap) / 2;
  }
  app.desktop().RunDialog(owner, resource, std::move(done));
}

void ShowRefusal(App& app, MainWindow& owner, const std::string& reason) {
  // As tall as the reason needs, up to its limit.
  std::string fitted = FitText(reason, kTextWidthPixels, kReasonLines);
  const int lines = std::max(1, static_cast<int>(WrapWords(fitted, kTextWidthPixels).size()));
  RunStacked(app, owner, kRefusedName, kRefusedCaption,
             {{std::string(kRefusedWhat), 1}, {std::move(fitted), lines}}, DialogButtons::Ok, {});
}

std::vector<StackedText> Question(const App& app, const ImportPlan& plan) {
  // The name only: the folder it came from is the one the user dropped it from.
  const std::string name = ShownText(plan.file.filename().string());
  std::vector<StackedText> texts{
      {FitText("Replace the history with the " + WithThousands(plan.DrawCount()) + " draws from " +
                   name + "?",
               kTextWidthPixels, kQuestionLines),
       kQuestionLines},
      {"First draw: " + DrawDateText(plan.FirstDate()), 1},
      {"Last draw: " + DrawDateText(plan.LastDate()), 1},
  };
  if (plan.reading.warningCount > 0) {
    const std::size_t n = plan.reading.warningCount;
    texts.push_back({std::to_string(n) + (n == 1 ? " gap" : " gaps") +
                         " in the dates, where a draw day had no draw.",
                     kNoteLines});
  }
  if (const std::filesystem::path file = app.HistoryFile(); !file.empty()) {
    const std::string backup = ShownText(BackupFile(file.parent_path()).filename().string());
    texts.push_back(
        {FitText("The present history is kept as " + backup + ".", kTextWidthPixels, kNoteLines),
         kNoteLines});
  }
  return texts;
}

}  // namespace

void OfferImport(App& app, MainWindow& owner, const std::filesystem::path& file) {
  Result<ImportPlan> planned = PlanImport(file, ImportOptions{});
  if (!planned) {
    ShowRefusal(app, owner, planned.message() + " Nothing was imported.");
    return;
  }
  auto plan = std::make_shared<ImportPlan>(std::move(*planned));
  if (!app.HistoryReadOnlyReason().empty()) {
    // Nothing to ask: the store refuses at once, with the reason it gives every save.
    const Status refused = app.ReplaceHistory(*plan);
    if (!refused.ok()) ShowRefusal(app, owner, refused.message());
    return;
  }
  RunStacked(app, owner, kAskName, kAskCaption, Question(app, *plan), DialogButtons::OkCancel,
             [&app, &owner, plan](DialogResult end) {
               if (end != DialogResult::Ok) return;
               if (Status replaced = app.ReplaceHistory(*plan); !replaced) {
                 ShowRefusal(app, owner, replaced.message());
               }
             });
}

}  // namespace lumora
