// The SDL settings of the desktop window, set before SDL's video starts (some are read only
// then): by the display check, whose start of a driver is the first, and by the window.
#pragma once

#include <string>

namespace lumora {

void SetSdlHints(const std::string& appName);

}  // namespace lumora
