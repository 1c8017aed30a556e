// Output the tools write where the user points them: a file on the command line or in a script,
// and standard output. A failed write is never silent and never costs what was there before.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace lumora {

// Writes `bytes` to `path` without destroying what the path names:
// - a regular file, or a name not taken yet, is written whole under a temporary name in the
//   same folder and renamed over it at the end, so it holds either its old content or the new
//   one; a symbolic link is followed and stays a link, and an existing file keeps its
//   permissions;
// - the program's own standard output or error (`/dev/stdout`, `/dev/fd/1`) is written to as it
//   stands;
// - anything else (a terminal, a device, a pipe) is opened and written directly.
// Nothing but the temporary file is ever removed. Errors name the path and why, for example
// "Could not write out.png: No space left on device."
Status WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

// Flushes standard output and tells whether everything written there since the start arrived
// (a full disk, a closed terminal). Every tool calls it before it exits with success.
Status FinishStandardOutput();

}  // namespace lumora
