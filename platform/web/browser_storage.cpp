// The C++ face of the storage half of web_backend.js.
#include "platform/web/browser_storage.h"

extern "C" {
// web_backend.js
void lumora_web_open_storage(const char* dir);
void lumora_web_message(const char* text);
}

namespace lumora {

void OpenBrowserStorage() { lumora_web_open_storage(kBrowserDataDir); }

void ShowPageMessage(const std::string& text) { lumora_web_message(text.c_str()); }

}  // namespace lumora
