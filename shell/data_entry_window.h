// "Enter New Data": the five numbers of a new draw, or a correction, picked on a grid.
#pragma once

#include <memory>

#include "shell/main_window.h"

namespace lumora {

std::unique_ptr<MainWindow> MakeDataEntryWindow(App& app, MainWindow& parent);

}  // namespace lumora
