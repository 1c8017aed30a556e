// A results file dropped on the main window: the question whether to replace the history with
// it, the import itself when the user says OK, and the refusal of a file that cannot be imported.
#pragma once

#include <filesystem>

namespace lumora {

class App;
class MainWindow;

// Reads and checks `file` as lumora-data import does. A good file leads to the question over
// `owner`; OK imports it. A refused file, or a history that cannot be written, leads to a
// dialog that says why; nothing changes then.
void OfferImport(App& app, MainWindow& owner, const std::filesystem::path& file);

}  // namespace lumora
