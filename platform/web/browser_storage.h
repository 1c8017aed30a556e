// The history's folder in the browser: one tab at a time holds it (a Web Lock), and its files
// are kept in IndexedDB, copied there at every commit before the commit succeeds.
#pragma once

#include <string>

namespace lumora {

// The folder the program keeps its history in, inside the page's file system.
inline constexpr const char* kBrowserDataDir = "/data";

// Takes the site's lock and fills kBrowserDataDir from IndexedDB, then calls the program's
// exported lumora_web_start. From then on every fsync of a file there returns only once the
// browser has written the folder to IndexedDB (web_backend.js), so SQLite's commits wait for it
// and fail when the browser refuses. Another tab holding the lock, or storage the browser refuses, is
// shown on the page and the program does not start.
void OpenBrowserStorage();

// A line on the page under the canvas, for what the program cannot show in its own screen.
void ShowPageMessage(const std::string& text);

}  // namespace lumora
