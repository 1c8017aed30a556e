// The application object "LU": the history and the year table built from it, the shared
// selection, the random ticket, and the services windows ask for.
#include "shell/app.h"

#include <cassert>
#include <memory>
#include <random>

#include "history/game.h"
#include "resources/dialogs.h"
#include "shell/import_dialogs.h"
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

void App::OfferImport(Window& owner, const std::filesystem::path& file) {
  if (store_ == nullptr) return;
  Result<ImportPlan> plan = PlanImport(file, {});
  if (!plan) {
    ShowImportRefused(owner, plan.message());
    return;
  }
  auto planned = std::make_shared<ImportPlan>(std::move(*plan));
  const std::string question = ImportQuestion(*planned);
  // The owner outlives the callback: a dialog that goes with its owner calls nothing.
  desktop_.RunDialog(owner, ImportQuestionDialog(question),
                     [this, &owner, planned](DialogOutcome outcome) {
                       if (outcome == DialogOutcome::Ok) ImportPlanned(owner, *planned);
                     });
}

void App::ImportPlanned(Window& owner, const ImportPlan& plan) {
  if (selection_.ViewState != 0) return;
  if (Status replaced = PerformImport(*store_, plan); !replaced) {
    ShowImportRefused(owner, replaced.message());
    return;
  }
  // Memory follows the store only after its commit; every window opened from now on
  // computes from the new history.
  history_ = HistoryFromGame(plan.game());
  table_ = BuildYearTable(history_);
  owner.Invalidate(owner.ClientSurface().Bounds());
}

void App::ShowImportRefused(Window& owner, const std::string& reason) {
  desktop_.RunDialog(owner, ImportRefusedDialog(reason));
}

std::int16_t App::DrawCount() const { return lumora::DrawCount(history_); }

}  // namespace lumora
