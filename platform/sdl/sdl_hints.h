// The SDL settings of the desktop window, set before SDL's video starts (some are read only
// then): by the display check, which leaves the driver it found running, and by the window.
#pragma once

#include <string>

namespace lumora {

void SetSdlHints(const std::string& appName);

}  // namespace lumora
