// The history's folder in the browser: one tab at a time holds it (a Web Lock), and its files
// are kept in IndexedDB, copied there at every commit before the commit succeeds.
#pragma once

#include <string>

namespace lumora {

// The folder the program keeps its history in, inside the page's file system.
inline constexpr const char* kBrowserDataDir = "/data";

// Takes the site's lock and fills kBrowserDataDir from IndexedDB, then calls the program's
// exported lumora_web_start. Another tab holding the lock, or storage the browser refuses, is
// shown on the page and the program does not start.
void OpenBrowserStorage();

// Copies the changed files of kBrowserDataDir to IndexedDB and waits until the browser has
// written them; false when it refused (the page then says so, and no later copy is made). Every
// fsync of a file there does the same (web_backend.js), so SQLite's commits wait for it; a
// caller needs this only for what no fsync covers, such as the rename of a backup.
bool KeepBrowserStorage();

// A line on the page under the canvas, for what the program cannot show in its own screen.
void ShowPageMessage(const std::string& text);

}  // namespace lumora
