// The application object "LU": owns the history, the year table, the shared selection and the
// main window, and offers the services windows use (open a window, run a dialog, save a draw).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "analyses/shared_selection.h"
#include "history/draw_history.h"
#include "history/history_store.h"
#include "history/results_import.h"
#include "base/result.h"
#include "platform/clock.h"
#include "platform/desktop.h"

namespace lumora {

class MainWindow;

class App {
 public:
  // `store` may be null (tests without a disk); then saves only change memory.
  App(Desktop& desktop, DrawHistory history, HistoryStore* store, Clock clock);
  ~App();

  // Constructs and shows the main window.
  void Start();

  // Creates and shows a window constructed with a parent, on top of all others.
  Window& Show(std::unique_ptr<Window> window);
  // Runs the dialog resource `name` ("DIALOG_1", "About") modally over `owner`.
  void RunDialog(Window& owner, std::string_view name);

  // New ticket seeded from the time of day; five different numbers 1..35 in drawn order.
  void GenerateRandomSet();

  // Saves a draw for year-table row t durably, then in memory; on failure nothing changed.
  Status StoreDraw(int t, const Draw& numbers);

  // Replaces the history with an imported game: in the store first (which keeps the previous
  // one as .bak), then in memory, with the year table built again. On a refusal nothing changed.
  Status ReplaceHistory(const ImportPlan& plan);
  // Where the store keeps the history, for the texts that name it; empty without a store.
  std::filesystem::path HistoryFile() const;
  // Empty when the history may be written; otherwise why every save and import is refused.
  std::string HistoryReadOnlyReason() const;

  Desktop& desktop() { return desktop_; }
  SharedSelection& selection() { return selection_; }
  const DrawHistory& history() const { return history_; }
  const YearTable& table() const { return table_; }
  std::int16_t DrawCount() const;
  AnalysisContext Context() { return {history_, table_, selection_}; }
  MainWindow* Main() { return main_; }

 private:
  Desktop& desktop_;
  DrawHistory history_;
  YearTable table_{};
  HistoryStore* store_;
  Clock clock_;
  SharedSelection selection_;
  MainWindow* main_ = nullptr;
};

}  // namespace lumora
