// The history as CSV text: the canonical lumora-data format (index,date,n1..n5) both ways, and
// the published form (date,n1..n5) that export writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "history/draw_history.h"
#include "history/game.h"

namespace lumora {

inline constexpr std::string_view kCsvHeader = "index,date,n1,n2,n3,n4,n5";

inline constexpr std::string_view kPublishedCsvHeader = "date,n1,n2,n3,n4,n5";

// The canonical CSV: the header line, then "index,YYYY-MM-DD,n1,n2,n3,n4,n5" for every draw,
// each with its own date.
std::string FormatGameCsv(const Game& game);
// The draws dated by the built-in schedule, in the canonical CSV.
std::string FormatHistoryCsv(const std::vector<Draw>& draws);
// Results as a lottery publishes them: "date,n1,n2,n3,n4,n5", then "YYYY-MM-DD,n1,...,n5" for
// every draw, oldest first.
std::string FormatPublishedCsv(const Game& game);

// Reads a whole history in the canonical form, all or nothing: the header above, then
// contiguous indices from 0, each with its draw's date on the built-in schedule (the built-in
// history is kept so). Each draw is five different numbers 1..35 or five zeros; 260..32,767
// draws. A refusal's message starts with "line N: " and says what is wrong there. Results as
// lotteries publish them are read by history/results_file.h.
Result<std::vector<Draw>> ParseHistoryCsv(std::string_view text);

}  // namespace lumora
