// The figures behind a window as a small table: title fields that say what was computed, named
// columns, rows of cells, and the forms it is written in (aligned text, CSV, JSON, and the
// tab-separated text that goes on the clipboard).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class CellKind {
  Number,   // a decimal number: right-aligned, a JSON number
  Text,     // left-aligned, a JSON string
  Missing,  // a figure the window shows as undefined ("--.---"): that text, or JSON null
};

struct Cell {
  std::string text;
  CellKind kind = CellKind::Text;
  friend bool operator==(const Cell&, const Cell&) = default;
};

Cell NumberCell(long long value);
// `decimal` must read as a JSON number: "-0.00", "14.29".
Cell DecimalCell(std::string decimal);
Cell TextCell(std::string text);
Cell MissingCell(std::string shown);

struct TitleField {
  std::string name;
  Cell value;
};

struct FigureTable {
  std::vector<TitleField> title;  // "window" first, then period, number, from, to, draws...
  std::vector<std::string> columns;
  std::vector<std::vector<Cell>> rows;  // each as many cells as there are columns

  // The value of a title field, or none.
  std::optional<std::string> Field(std::string_view name) const;
};

// "Frequency Analyzer; period: Past Year - 260 Draws; from: 1996-03-13; ...".
std::string TitleLine(const FigureTable& table);

// The title line, then the header and the rows in columns two blanks apart: numbers
// right-aligned, texts left-aligned.
std::string FormatText(const FigureTable& table);
// RFC 4180: the header record, then one record a row, CRLF line ends, a field quoted when it
// holds a comma, a quote or a line break.
std::string FormatCsv(const FigureTable& table);
// One object: the title fields by name, "columns" and "rows" (an object per row, keyed by
// column name).
std::string FormatJson(const FigureTable& table);
// What Ctrl+C puts on the clipboard: the title line, the header and the rows, cells separated by
// tabs, so a spreadsheet takes the rows as columns.
std::string FormatTabSeparated(const FigureTable& table);

enum class TableFormat { Text, Csv, Json };
std::string FormatTable(const FigureTable& table, TableFormat format);

}  // namespace lumora
