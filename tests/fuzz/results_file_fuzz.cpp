// The results file reader on any bytes: it never crashes, a refusal is one printable line, a
// game it accepts is one every history accepts and reads back the same from its canonical CSV,
// and the bytes read in two pieces give the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "history/calendar.h"
#include "history/history_csv.h"
#include "history/results_file.h"

namespace {

// A message a terminal shows as it stands: printable text on one line.
bool IsShowable(std::string_view message) {
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return !message.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ImportOptions options;
  options.today = DayNumber(2026, 12, 22);
  // The first byte picks the options, so the fuzzer explores the date orders and the future.
  if (!bytes.empty()) {
    const auto choice = static_cast<unsigned char>(bytes.front());
    options.dateOrder = static_cast<DateOrder>(choice % 3);
    options.allowFuture = (choice & 4) != 0;
  }
  const Result<ResultsReading> reading = ReadResults(bytes, options);

  ResultsReader reader(options);
  reader.Add(bytes.substr(0, size / 2));
  reader.Add(bytes.substr(size / 2));
  const Result<ResultsReading> pieces = reader.Finish();
  if (pieces.ok() != reading.ok()) std::abort();

  if (!reading) {
    if (!IsShowable(reading.message()) || pieces.message() != reading.message()) std::abort();
    return 0;
  }
  const Game& game = reading->game;
  if (!CheckGame(game).ok() || pieces->game != game) std::abort();
  ImportOptions again;
  again.allowFuture = true;
  const Result<ResultsReading> canonical = ReadResults(FormatGameCsv(game), again);
  if (!canonical || canonical->game != game) std::abort();
  return 0;
}
