// The application object "LU": the history and the year table built from it, the shared
// selection, the random ticket, and the services windows ask for.
#include "shell/app.h"

#include <cassert>
#include <random>

#include "resources/dialogs.h"
#include "shell/main_window.h"

namespace lumora {
namespace {

constexpr int kTicketSize = 5;

// One seed per hundredth of a second of the day, so two tickets asked for in the same
// hundredth are the same ticket.
std::uint32_t SeedFrom(const TimeOfDay& time) {
  return static_cast<std::uint32_t>(((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 +
                                    time.hundredths);
}

}  // namespace

App::App(Desktop& desktop, DrawHistory history, HistoryStore* store, Clock clock)
    : desktop_(desktop),
      history_(std::move(history)),
      table_(BuildYearTable(history_)),
      store_(store),
      clock_(std::move(clock)) {
  assert(clock_);
}

App::~App() = default;

void App::Start() {
  assert(main_ == nullptr);
  auto main = std::make_unique<MainWindow>(*this);
  main_ = main.get();
  Show(std::move(main));
}

Window& App::Show(std::unique_ptr<Window> window) { return desktop_.Open(std::move(window)); }

void App::RunDialog(Window& owner, std::string_view name) {
  desktop_.RunDialog(owner, DialogNamed(name));
}

void App::GenerateRandomSet() {
  std::mt19937 generator(SeedFrom(clock_()));
  std::uniform_int_distribution<int> number(1, kNumbers);
  auto& ticket = selection_.RandomSet;
  int i = 0;
  while (i < kTicketSize) {
    ticket[i] = static_cast<std::uint8_t>(number(generator));
    bool repeated = false;
    for (int j = 0; j < i; ++j) repeated = repeated || ticket[j] == ticket[i];
    if (!repeated) ++i;
  }
}

Status App::StoreDraw(int t, const Draw& numbers) {
  if (store_ == nullptr) return StoreDrawInMemory(history_, table_, t, numbers);
  return store_->StoreDraw(history_, table_, t, numbers);
}

Status App::ReplaceHistory(const ImportPlan& plan) {
  if (store_ != nullptr) {
    if (Status replaced = PerformImport(*store_, plan); !replaced) return replaced;
  }
  // Committed: memory follows, and every figure is computed from the new game from now on.
  history_ = HistoryFromGame(plan.game());
  table_ = BuildYearTable(history_);
  // A draw chosen on the old history may not exist in the new one; the date-selection windows
  // choose again when they open.
  selection_.SelectedDraw = 0;
  selection_.EntryRow = kYearRows;
  selection_.SelectedDateText.clear();
  selection_.SelectedRangeText.clear();
  return Status::Ok();
}

std::filesystem::path App::HistoryFile() const {
  return store_ != nullptr ? store_->File() : std::filesystem::path();
}

std::string App::HistoryReadOnlyReason() const {
  return store_ != nullptr ? store_->ReadOnlyReason() : std::string();
}

std::int16_t App::DrawCount() const { return lumora::DrawCount(history_); }

}  // namespace lumora
