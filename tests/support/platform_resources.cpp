// Every test program gives the platform its font and pictures before main, as the program does
// at its start, so a test draws with the program's own letters and pictures.
#include <cstdio>
#include <cstdlib>

#include "platform/bitmap.h"
#include "platform/font.h"
#include "resources/embedded_files.h"

namespace {

const bool kResourcesGiven = [] {
  lumora::Status status = lumora::Font::Install(lumora::ProgramFontFile());
  if (status) status = lumora::InstallBitmaps(lumora::ProgramBitmaps());
  if (!status) {
    std::fprintf(stderr, "test: the built-in resources: %s\n", status.message().c_str());
    std::abort();
  }
  return true;
}();

}  // namespace
