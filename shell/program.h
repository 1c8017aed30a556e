// Start-up shared by lumora and lumora-shot: the data directory's lock, the store, the history
// loaded from it, the desktop and the application object with its main window shown.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "history/data_lock.h"
#include "history/history_store.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/headless/headless_driver.h"
#include "shell/app.h"

namespace lumora {

struct ProgramOptions {
  std::filesystem::path dataDir;
  Clock clock = SystemTimeOfDay;
};

enum class StartFailure {
  DataInUse,       // another Lumora holds the data directory
  HistoryRefused,  // the store could not be created, opened or read; it is left unchanged
};

struct StartError {
  StartFailure failure;
  std::string message;
};

class Program {
 public:
  // Takes the lock, opens and loads the store and shows the main window.
  static std::variant<std::unique_ptr<Program>, StartError> Start(const ProgramOptions& options);

  // Empty, or what the user is told at start: that the history opened read-only, and why.
  std::string StartNotice() const;

  Desktop& desktop() { return desktop_; }
  App& app() { return app_; }

 private:
  Program(DataLock lock, HistoryStore store, DrawHistory history, Clock clock);

  // Destroyed bottom up: the windows (which refer to the app) with the desktop, before the
  // store closes and the lock is released.
  DataLock lock_;
  HistoryStore store_;
  App app_;
  Desktop desktop_;
};

// The program's members of lumora-shot's state object, in the order they are printed.
std::vector<JsonMember> ProgramState(App& app);

}  // namespace lumora
