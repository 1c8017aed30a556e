// The browser build's GivePlatformItsResources: the glyphs come baked (see lumora-glyphs), the
// pictures as on the desktop.
#include "shell/platform_resources.h"

#include <cstdio>
#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/font.h"
#include "platform/web/baked_glyphs.h"
#include "resources/embedded_files.h"

namespace lumora {

void GivePlatformItsResources() {
  static const bool given = [] {
    Font::Install(kBakedGlyphs);
    const Status status = InstallBitmaps(ProgramBitmaps());
    if (!status) {
      std::fprintf(stderr, "lumora: the built-in resources: %s\n", status.message().c_str());
      std::abort();
    }
    return true;
  }();
  (void)given;
}

}  // namespace lumora
