// The report command: options checked against what each window takes, the window's result
// computed once, its figure table formatted.
#include "analyses/figure_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "analyses/window_tables.h"
#include "history/calendar.h"

namespace lumora {
namespace {

// Turns a report request into the formatted figure table of one window. The window's row in a
// table of accepted options decides which options may be given; then their texts are parsed, the
// result is computed and its figures are formatted. The first problem found ends the work with a
// message, before anything is computed. A date without a draw is no error: the draw before it is
// taken and a notice says so.
enum class Window {
  Frequency,
  Regression,
  Conjunction,
  Overdue,
  Patterns,
  FrequencyChart,
  TrendGraph,
  SkipTable,
};

// What a window takes besides --format.
struct WindowOptions {
  // The four flags say which options the window accepts. A flag that is false makes the option an
  // error, even if its value is well formed.
  std::string_view name;
  Window window;
  bool period;
  bool number;
  bool from;
  bool to;
};

// Messages list the windows in this order. A new window needs a row here and a case in the switch
// of MakeReport.
constexpr std::array<WindowOptions, 8> kWindows{{
    {"frequency", Window::Frequency, true, false, false, false},
    {"regression", Window::Regression, false, true, false, false},
    {"conjunction", Window::Conjunction, true, true, false, false},
    {"overdue", Window::Overdue, false, false, false, false},
    {"patterns", Window::Patterns, false, true, false, false},
    {"frequency-chart", Window::FrequencyChart, false, false, false, true},
    {"trend", Window::TrendGraph, false, true, true, false},
    {"skips", Window::SkipTable, true, true, false, false},
}};

constexpr int kAllDrawsPeriod = kPeriods;  // since the first draw
constexpr std::string_view kAllDrawsName = "all";
constexpr std::string_view kPeriodValues = "260, 130, 65, 30 or 15";
constexpr std::string_view kFormatValues = "text, csv or json";
constexpr int kDefaultNumber = 1;  // the program's tested number at start

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// "a, b and c", or with "or" for a choice.
std::string Joined(const std::vector<std::string_view>& names, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only the gap before the last name gets the word: three names give "a, b or c", two give "a
    // or b", and a single name stands alone.
    if (i > 0) text += i + 1 == names.size() ? " " + std::string(last) + " " : ", ";
    text += names[i];
  }
  return text;
}

// The windows that take an option, for the message refusing it elsewhere.
template <class Takes>
std::string WindowsTaking(Takes takes) {
  // For --period this gives "frequency, conjunction and skips".
  std::vector<std::string_view> names;
  for (const WindowOptions& w : kWindows) {
    if (takes(w)) names.push_back(w.name);
  }
  return Joined(names, "and");
}

// The whole text must be one decimal integer that fits an int. "12a" stops early, and "+5", " 5"
// and an empty text do not parse, so they give none. "-5" does parse, so callers check the range
// themselves.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Returns the period's index, not its number of draws; without the option it is 1.
Result<int> PeriodOf(const WindowOptions& w, const std::optional<std::string>& given) {
  if (!given) return 1;
  const bool all = w.window == Window::SkipTable;
  if (all && *given == kAllDrawsName) return kAllDrawsPeriod;
  if (const std::optional<int> draws = WholeNumber(*given)) {
    // The loop stops before kPeriods, the index for all draws, which can only be chosen by name
    // and only for the skip table.
    for (int p = 1; p < kPeriods; ++p) {
      if (PeriodLength[p] == *draws) return p;
    }
  }
  return Error{"--period " + Quoted(*given) + " is not a period; use " +
               std::string(kPeriodValues) + " (draws back from the newest)" +
               (all ? ", or all" : "") + "."};
}

// "0", "36" and "7x" all get the same message; a missing option gives 1.
Result<int> NumberOf(const std::optional<std::string>& given) {
  if (!given) return kDefaultNumber;
  const std::optional<int> number = WholeNumber(*given);
  if (!number || *number < 1 || *number > kNumbers) {
    return Error{"--number " + Quoted(*given) + " is not a number of the game; use 1 to " +
                 std::to_string(kNumbers) + "."};
  }
  return *number;
}

Result<TableFormat> FormatOf(const std::optional<std::string>& given) {
  if (!given || *given == "text") return TableFormat::Text;
  if (*given == "csv") return TableFormat::Csv;
  if (*given == "json") return TableFormat::Json;
  return Error{"--format " + Quoted(*given) + " is not a format; use " +
               std::string(kFormatValues) + "."};
}

// The draw of a date: the draw on it, or the last one before it, which the notice names.
Result<int> DrawOfDate(const DrawHistory& history, std::string_view option, const std::string& text,
                       std::string& notice) {
  const int count = static_cast<int>(history.DrawArchive.size());
  // The history must hold at least one draw, since its first and last dates are read here and in
  // the range check below.
  const std::string first = IsoDate(DrawDate(history, 0));
  const std::string last = IsoDate(DrawDate(history, count - 1));
  const std::optional<int> day = DayOfIsoDate(text);
  if (!day) {
    return Error{std::string(option) + " " + Quoted(text) +
                 " is not a date; write it as YYYY-MM-DD, from " + first + " to " + last + "."};
  }
  // This check also ensures that the search below finds a draw on or before the day, so k cannot
  // be negative.
  if (*day < history.DrawDates.front() || *day > history.DrawDates.back()) {
    return Error{std::string(option) + " " + text + " is outside the history, which runs from " +
                 first + " to " + last + "."};
  }
  // The dates must be in ascending order for this search. With draws on days 10, 14 and 17, day 15
  // finds 17 at index 2, so k = 1, the draw of day 14, and a notice is set. Day 14 also gives k =
  // 1, without a notice. If several draws share the day, the last of them is taken.
  const auto after = std::upper_bound(history.DrawDates.begin(), history.DrawDates.end(), *day);
  const int k = static_cast<int>(after - history.DrawDates.begin()) - 1;
  if (history.DrawDates[static_cast<std::size_t>(k)] != *day) {
    // Assigned, not appended: a second call would replace the notice. No window takes both --from
    // and --to, so one report makes at most one call.
    notice = "No draw on " + text + "; " + std::string(option) + " takes the draw before it, " +
             IsoDate(DrawDate(history, k)) + ".";
  }
  return k;
}

// Gives, for example, "--to does not apply to trend; it applies to frequency-chart."
Status Refused(std::string_view option, const WindowOptions& w, std::string takers) {
  return Error{std::string(option) + " does not apply to " + std::string(w.name) +
               "; it applies to " + takers + "."};
}

// Every option given must be one the window takes.
Status CheckOptionsApply(const WindowOptions& w, const ReportRequest& request) {
  // Only the first option that does not apply is reported, in the order period, number, from, to.
  if (request.period && !w.period) {
    return Refused("--period", w, WindowsTaking([](const WindowOptions& o) { return o.period; }));
  }
  if (request.number && !w.number) {
    return Refused("--number", w, WindowsTaking([](const WindowOptions& o) { return o.number; }));
  }
  if (request.from && !w.from) {
    return Refused("--from", w, WindowsTaking([](const WindowOptions& o) { return o.from; }));
  }
  if (request.to && !w.to) {
    return Refused("--to", w, WindowsTaking([](const WindowOptions& o) { return o.to; }));
  }
  return Status::Ok();
}

}  // namespace

std::string ReportWindowNames() {
  std::vector<std::string_view> names;
  for (const WindowOptions& w : kWindows) names.push_back(w.name);
  return Joined(names, "or");
}

Result<Report> MakeReport(const DrawHistory& history, const ReportRequest& request) {
  const auto found = std::find_if(kWindows.begin(), kWindows.end(),
                                  [&](const WindowOptions& w) { return w.name == request.window; });
  if (found == kWindows.end()) {
    return Error{Quoted(request.window) + " is not a window; use " + ReportWindowNames() + "."};
  }
  const WindowOptions& w = *found;
  // Comes before any value is parsed, so an option the window does not take is refused as such
  // even when its value is also bad.
  if (const Status applies = CheckOptionsApply(w, request); !applies) {
    return Error{applies.message()};
  }
  const Result<TableFormat> format = FormatOf(request.format);
  if (!format) return Error{format.message()};
  // Period and number are resolved for every window. Where the window does not take them they hold
  // their defaults, and its case below does not use them.
  const Result<int> period = PeriodOf(w, request.period);
  if (!period) return Error{period.message()};
  const Result<int> number = NumberOf(request.number);
  if (!number) return Error{number.message()};

  Report report;
  const int lastDraw = static_cast<int>(history.DrawArchive.size()) - 1;
  int fromDraw = 0;       // the trend graph starts at the first draw, as its date selection does
  int toDraw = lastDraw;  // the frequency chart ends at the newest
  // The draw indexes count from 0 at the oldest draw. They stay at the ends of the history unless
  // a date moves them.
  if (request.from) {
    const Result<int> k = DrawOfDate(history, "--from", *request.from, report.notice);
    if (!k) return Error{k.message()};
    fromDraw = *k;
  }
  if (request.to) {
    const Result<int> k = DrawOfDate(history, "--to", *request.to, report.notice);
    if (!k) return Error{k.message()};
    toDraw = *k;
  }

  const YearTable table = BuildYearTable(history);
  FigureTable figures;
  // Each case passes on only the values its window takes. The first five work from the year table,
  // the last three from the whole history, so for skips the period may also be the one for all
  // draws.
  switch (w.window) {
    case Window::Frequency:
      figures = FrequencyTable(ComputeFrequency(table, *period), history);
      break;
    case Window::Regression:
      figures = RegressionTable(ComputeRegression(table, *number), history);
      break;
    case Window::Conjunction:
      figures = ConjunctionTable(ComputeConjunction(table, *period, *number), history);
      break;
    case Window::Overdue:
      figures = OverdueTable(ComputeOverdue(table), history);
      break;
    case Window::Patterns:
      figures = PatternsTable(table, *number, history);
      break;
    case Window::FrequencyChart:
      figures = FrequencyChartTable(ComputeFrequencyChart(history, toDraw), toDraw, history);
      break;
    case Window::TrendGraph:
      figures = TrendGraphTable(ComputeTrendGraph(history, fromDraw, *number), history);
      break;
    case Window::SkipTable:
      figures = SkipTableTable(ComputeSkipTable(history, *number, *period), history);
      break;
  }
  report.output = FormatTable(figures, *format);
  return report;
}

}  // namespace lumora
