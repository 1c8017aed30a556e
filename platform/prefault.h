// Large pixel buffers faulted in with one call before their first write: page by page, the
// faults of a window's surfaces cost as much as drawing them at start.
#pragma once

#include <cstddef>

namespace lumora {

// Asks the system to map the whole pages inside [start, start + bytes) writable now. Only a
// hint: the memory and its contents are unchanged, and where the system cannot do it the
// pages fault in on first use as before.
void PrefaultForWriting(void* start, std::size_t bytes);

}  // namespace lumora
