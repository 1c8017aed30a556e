// The files around a history on disk: what may be opened, what a writer or a crash left beside
// it, and the leftovers of creations that were interrupted.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"
#include "base/text.h"

namespace lumora {

std::filesystem::path LogFile(const std::filesystem::path& file);           // FILE-wal
std::filesystem::path JournalFile(const std::filesystem::path& file);       // FILE-journal
std::filesystem::path SharedMemoryFile(const std::filesystem::path& file);  // FILE-shm

// Whether anything, even a broken symbolic link, has the name `file`.
bool NameExists(const std::filesystem::path& file);

// Ok when `file`, after following symbolic links, is a regular file; otherwise why not ("it is
// a directory", "it is a symbolic link that leads nowhere", ...). Checked before SQLite opens
// a file, so that a FIFO never blocks the open and a device is never read.
Status CheckRegularFile(const std::filesystem::path& file);

// Whether the write-ahead log beside `file` holds at least one frame: only then may it hold
// committed saves. An empty log, or one with a header alone (an interrupted start leaves one),
// holds nothing.
bool LogHoldsFrames(const std::filesystem::path& file);

// A write-ahead log that holds frames, or a rollback journal, lies beside `file`: committed
// saves may lie there, or a writer may have the file open.
bool HasLogOrJournal(const std::filesystem::path& file);

// Removes FILE.new.PID and its journal, log and shared memory for every PID of a process that
// no longer runs: the leftovers of a creation killed before it ended.
void RemoveLeftoversOfCreations(const std::filesystem::path& file);

// Makes a rename or link inside dir survive a power loss.
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace lumora
