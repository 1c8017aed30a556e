// Writes a Surface as an RGB PNG file: the screenshots of lumora-shot and of the tests.
#pragma once

#include <string>

#include "base/result.h"
#include "platform/surface.h"

namespace lumora {

Status WritePng(const Surface& surface, const std::string& path);

}  // namespace lumora
