// Start-up shared by lumora and lumora-shot, and the program's part of the state object.
#include "shell/program.h"

#include <utility>

#include "base/text.h"
#include "shell/platform_resources.h"

namespace lumora {

// Members are built in declaration order, so app_ receives references to a desktop_ that does not
// exist yet and to a store_ that does. App's constructor may therefore only keep the desktop
// reference; the windows have to wait for app_.Start().
Program::Program(DataLock lock, HistoryStore store, DrawHistory history, Clock clock)
    : lock_(std::move(lock)),
      store_(std::move(store)),
      app_(desktop_, std::move(history), &store_, std::move(clock)) {}

std::variant<std::unique_ptr<Program>, StartError> Program::Start(const ProgramOptions& options) {
  GivePlatformItsResources();
  Result<DataLock> lock = DataLock::Acquire(options.dataDir);
  if (!lock) {
    // Acquire fails both when another process has the directory and when the lock cannot be made
    // at all, so HeldElsewhere is asked afterwards to tell the two apart.
    const StartFailure failure = DataLock::HeldElsewhere(options.dataDir)
                                     ? StartFailure::DataInUse
                                     : StartFailure::HistoryRefused;
    return StartError{failure, lock.message()};
  }
  Result<HistoryStore> store = HistoryStore::Open(options.dataDir);
  if (!store) return StartError{StartFailure::HistoryRefused, store.message()};
  // From here a failed return destroys store before lock, the reverse of their declaration, so the
  // directory stays locked for as long as the store is open.
  Result<Game> game = store->Load();
  if (!game) return StartError{StartFailure::HistoryRefused, game.message()};

  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<Program> program(new Program(std::move(*lock), std::move(*store),
                                               HistoryFromGame(std::move(*game)), options.clock));
  program->app_.Start();
  return program;
}

std::string Program::StartNotice() const {
  if (store_.ReadOnlyReason().empty()) return "";
  return "The history " + ShownPath(store_.File()) + " is open read-only, because " +
         store_.ReadOnlyReason() + ": it is shown, and draws cannot be saved.";
}

// Each value is already JSON text: to_string yields a bare number, while the two texts go through
// JsonString.
std::vector<JsonMember> ProgramState(App& app) {
  const SharedSelection& s = app.selection();
  std::vector<int> ticket(s.RandomSet.begin(), s.RandomSet.end());
  return {
      {"ViewState", std::to_string(s.ViewState)},
      {"TestedNumber", std::to_string(s.TestedNumber)},
      {"PeriodIndex", std::to_string(s.PeriodIndex)},
      {"DrawCount", std::to_string(app.DrawCount())},
      {"SelectedDraw", std::to_string(s.SelectedDraw)},
      {"EntryRow", std::to_string(s.EntryRow)},
      {"SelectedDateText", JsonString(s.SelectedDateText)},
      {"SelectedRangeText", JsonString(s.SelectedRangeText)},
      {"RandomSet", JsonIntArray(ticket)},
  };
}

}  // namespace lumora
