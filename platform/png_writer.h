// PNG pictures of a Surface: the screenshots of lumora-shot and of the tests. Encoding (the
// picture to PNG bytes) is apart from writing the bytes to a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/surface.h"

namespace lumora {

// The surface as the bytes of a PNG file, lossless: a 4-bit palette picture when it holds at
// most 16 colours (every window of the program does), 8-bit RGB otherwise. The same surface
// always gives the same bytes.
Result<std::vector<std::uint8_t>> EncodePng(const Surface& surface);

// Encodes the surface and writes it to `path` as WriteOutputFile does: a failed write leaves
// what was at the path as it was.
Status WritePng(const Surface& surface, const std::string& path);

}  // namespace lumora
