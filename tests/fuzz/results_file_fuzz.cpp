// Any bytes as a results file: reading them either refuses them with a message or yields a game
// that every history accepts, without a crash, a leak or undefined behaviour.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "history/calendar.h"
#include "history/results_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lumora::ImportOptions options;
  options.today = lumora::DayNumber(2026, 12, 22);
  // The first byte picks the options, so the fuzzer explores the date orders and the future.
  if (!bytes.empty()) {
    const auto choice = static_cast<unsigned char>(bytes.front());
    options.dateOrder = static_cast<lumora::DateOrder>(choice % 3);
    options.allowFuture = (choice & 4) != 0;
  }
  lumora::Result<lumora::ResultsReading> reading = lumora::ReadResults(bytes, options);
  if (reading.ok()) {
    if (!lumora::CheckGame(reading->game).ok()) __builtin_trap();
  } else if (reading.message().empty()) {
    __builtin_trap();
  }
  // The same bytes in two pieces read the same.
  lumora::ResultsReader reader(options);
  reader.Add(bytes.substr(0, size / 2));
  reader.Add(bytes.substr(size / 2));
  lumora::Result<lumora::ResultsReading> again = reader.Finish();
  if (again.ok() != reading.ok()) __builtin_trap();
  if (again.ok() && !(again->game == reading->game)) __builtin_trap();
  if (!again.ok() && again.message() != reading.message()) __builtin_trap();
  return 0;
}
