// The history's folder in the browser: one tab at a time holds it (a Web Lock), and its files
// are kept in IndexedDB, copied there whenever they change.
#pragma once

#include <string>

namespace lumora {

// The folder the program keeps its history in, inside the page's file system.
inline constexpr const char* kBrowserDataDir = "/data";

// Takes the site's lock and fills kBrowserDataDir from IndexedDB, then calls the program's
// exported lumora_web_start. Another tab holding the lock, or storage the browser refuses, is
// shown on the page and the program does not start.
void OpenBrowserStorage();

// Copies the changed files of kBrowserDataDir to IndexedDB unless nothing changed since the last
// copy. Asynchronous: the page shows whether the browser confirmed the write.
void PersistBrowserStorage();

// A line on the page under the canvas, for what the program cannot show in its own screen.
void ShowPageMessage(const std::string& text);

}  // namespace lumora
