// The browser's storage as SQLite sees it: a VFS over the default one whose sync returns only
// after the browser has confirmed that it wrote the history's files to IndexedDB, so a commit
// succeeds only once the draw is kept, and fails (leaving the history as it was) otherwise.
#pragma once

namespace lumora {

// Registers the VFS as SQLite's default; true when it is in place.
bool UseDurableBrowserStorage();

}  // namespace lumora
