// A results file, as a lottery or a result site publishes it, read into a game: the encoding,
// the separator, the header and the columns are found, the dates read in the file's own order,
// and the whole is checked before a game is handed back. Memory stays bounded whatever the file
// holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "history/game.h"
#include "history/results_columns.h"
#include "history/results_date.h"
#include "history/results_lines.h"
#include "history/text_decoder.h"

namespace lumora {

// What the user may say about a file on lumora-data's command line.
struct ImportOptions {
  std::optional<ColumnLayout> columns;        // --columns
  DateOrder dateOrder = DateOrder::FromFile;  // --date-order
  WeekdaySet drawDays = 0;   // --draw-days; 0: the weekdays of the newest eight weeks
  bool allowFuture = false;  // --allow-future
  // DayNumber of today: later dates are refused without allowFuture. PlanImport takes the
  // machine's date when none is given; ReadResults then refuses no date as future.
  std::optional<std::int32_t> today;
};

// Warnings listed by name; the rest are only counted.
inline constexpr std::size_t kMaxListedWarnings = 20;

struct ResultsReading {
  Game game;
  std::vector<std::string> warnings;  // "line 12 to line 13: ...", at most kMaxListedWarnings
  std::size_t warningCount = 0;       // all of them
  bool newestFirst = false;
};

// "mon,wed,sat" (or full names, any case) for --draw-days.
Result<WeekdaySet> ParseDrawDaysOption(std::string_view text);
// "dmy" or "mdy" for --date-order.
Result<DateOrder> ParseDateOrderOption(std::string_view text);

// Reads a results file fed in pieces of any size. Every refusal names the line and says what
// to change.
class ResultsReader {
 public:
  explicit ResultsReader(ImportOptions options) : options_(std::move(options)) {}

  // The next bytes of the file. After a refusal further bytes are ignored and Finish repeats it.
  void Add(std::string_view bytes);
  Result<ResultsReading> Finish();

 private:
  ImportOptions options_;
  TextDecoder decoder_;
  LineSplitter lines_;
  std::string text_;
  Status failed_;
};

// A whole file in memory read the same way (tests, the fuzz target).
Result<ResultsReading> ReadResults(std::string_view bytes, const ImportOptions& options);

}  // namespace lumora
