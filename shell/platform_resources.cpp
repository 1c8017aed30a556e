// The platform reads no resources of its own: the program gives them at start.
#include "shell/platform_resources.h"

#include <cstdio>
#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/font.h"
#include "resources/embedded_files.h"

namespace lumora {

void GivePlatformItsResources() {
  static const bool given = [] {
    Status status = Font::Install(ProgramFontFile());
    if (status) status = InstallBitmaps(ProgramBitmaps());
    if (!status) {
      std::fprintf(stderr, "lumora: the built-in resources: %s\n", status.message().c_str());
      std::abort();
    }
    return true;
  }();
  (void)given;
}

}  // namespace lumora
