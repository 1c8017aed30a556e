// One figure table per analysis window, made from the result the window's paint draws: the
// figures are read from that result, never computed a second time, and formatted as the window
// formats them where it shows them. The history gives the dates of the draws.
#pragma once

#include "analyses/conjunction.h"
#include "analyses/figure_table.h"
#include "analyses/frequency.h"
#include "analyses/frequency_chart.h"
#include "analyses/overdue.h"
#include "analyses/random_ticket.h"
#include "analyses/regression.h"
#include "analyses/skip_table.h"
#include "analyses/trend_graph.h"
#include "history/draw_history.h"

namespace lumora {

// Captions of the windows, which name their tables.
inline constexpr std::string_view kFrequencyCaption = "Frequency Analyzer";
inline constexpr std::string_view kRegressionCaption = "Regression Analyzer";
inline constexpr std::string_view kConjunctionCaption = "Conjunction Analyzer";
inline constexpr std::string_view kOverdueCaption = "'OVERDUE' Chart";
inline constexpr std::string_view kPatternsCaption = "Patterns";
inline constexpr std::string_view kFrequencyChartCaption = "Frequency Chart";
inline constexpr std::string_view kTrendGraphCaption = "Trend Graph";
inline constexpr std::string_view kSkipTableCaption = "Skipping Habit Table";
inline constexpr std::string_view kRandomTicketCaption = "Random Numbers Generator";

// Number, times drawn and share of the period's draws, for every number.
FigureTable FrequencyTable(const FrequencyResult& result, const DrawHistory& history);
// Per period: Reg.Factor, Cor, R2 %, Freq %, expected %, as the window's five rows show them.
FigureTable RegressionTable(const RegressionResult& result, const DrawHistory& history);
// Every other number and how often it was drawn with the tested number.
FigureTable ConjunctionTable(const ConjunctionResult& result, const DrawHistory& history);
// Every number's rating (as the bars stand: the lowest raised to 0) and its five segment counts.
FigureTable OverdueTable(const OverdueResult& result, const DrawHistory& history);
// Each draw of the past year as a column of marks: its numbers and whether it holds the
// indicated number; the title says what a mark means.
FigureTable PatternsTable(const YearTable& table, int indicatedNumber, const DrawHistory& history);
// Number, times drawn and share of the draws from the first draw up to `selectedDraw`, the end
// draw the chart was computed for.
FigureTable FrequencyChartTable(const FrequencyChart& chart, int selectedDraw,
                                const DrawHistory& history);
// Each draw of the graph: its index, date, whether it holds the tested number and the level.
FigureTable TrendGraphTable(const TrendGraph& graph, const DrawHistory& history);
// Every gap length 0..98, and 99 or more, with how often it occurred.
FigureTable SkipTableTable(const SkipTally& tally, const DrawHistory& history);
// The ticket as the window shows it, in ascending order.
FigureTable RandomTicketTable(const RandomTicket& ticket);

}  // namespace lumora
