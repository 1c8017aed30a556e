// `lumora-data report WINDOW`: the figure table of one analysis window for a history, as the
// window would compute it for the chosen period, number and dates, in text, CSV or JSON.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "history/draw_history.h"

namespace lumora {

// The options as given on the command line; a missing one takes the window's default.
struct ReportRequest {
  std::string window;                 // frequency, regression, conjunction, overdue, patterns,
                                      // frequency-chart, trend, skips
  std::optional<std::string> period;  // 260, 130, 65, 30, 15, and all for skips
  std::optional<std::string> number;  // 1..35
  std::optional<std::string> from;    // trend: the start draw's date, YYYY-MM-DD
  std::optional<std::string> to;      // frequency-chart: the end draw's date
  std::optional<std::string> format;  // text, csv, json
};

struct Report {
  std::string output;  // the table in the chosen format
  std::string notice;  // for the user, apart from the table: a date taken for another
};

// The names of the windows, "frequency, regression, ..." as the messages list them.
std::string ReportWindowNames();

// The table, or a message that names what is wrong and the values allowed (a bad window or
// option, an option the window does not take, a date outside the history with its first and
// last date). Computes the window's result once, as its paint does.
Result<Report> MakeReport(const DrawHistory& history, const ReportRequest& request);

}  // namespace lumora
