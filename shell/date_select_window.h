// The three windows in which a draw is chosen on a month calendar before a follow-on window.
#pragma once

#include <memory>

#include "shell/main_window.h"

namespace lumora {

enum class DateSelectKind { FrequencyChart = 5, DataEntry = 7, TrendGraph = 8 };

std::unique_ptr<MainWindow> MakeDateSelectWindow(App& app, MainWindow& main, DateSelectKind kind);

}  // namespace lumora
