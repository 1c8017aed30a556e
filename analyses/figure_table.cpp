// The figure table and the forms it is written in.
#include "analyses/figure_table.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace lumora {
namespace {

// Holds the figures of a window as cells that carry their text and kind, and writes them as
// aligned text, CSV, JSON or tab-separated text. The kind matters to two forms: it sets the
// alignment in text, and it decides between number, string and null in JSON. CSV and the
// tab-separated form write just the cell's text. Every form needs each row to have as many cells
// as there are columns.
constexpr std::string_view kColumnGap = "  ";
constexpr std::string_view kFieldSeparator = "; ";
constexpr std::string_view kCsvLineEnd = "\r\n";

// One text cell makes the whole column left-aligned. Missing cells have no say: "12" above
// "--.---" is right-aligned, while a column of missing cells alone, or one without rows, is
// left-aligned.
bool RightAligned(const FigureTable& table, std::size_t column) {
  bool anyNumber = false;
  for (const std::vector<Cell>& row : table.rows) {
    if (row[column].kind == CellKind::Text) return false;
    anyNumber = anyNumber || row[column].kind == CellKind::Number;
  }
  return anyNumber;
}

void AppendPadded(std::string& line, std::string_view text, std::size_t width, bool right) {
  // The comparison comes first because the sizes are unsigned and a negative difference would wrap
  // to a huge count. Longer text is added whole. Widths count bytes.
  const std::size_t blanks = width > text.size() ? width - text.size() : 0;
  if (right) line.append(blanks, ' ');
  line += text;
  if (!right) line.append(blanks, ' ');
}

// Inner quotes are doubled: a"b becomes "a""b", while plain text is returned unchanged.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// A tab or a line break inside a cell would split it; none of our texts holds one.
std::string TabField(std::string_view text) {
  std::string field(text);
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return field;
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // escaped as control characters. As it is, they pass through unchanged, so UTF-8 text stays
    // intact.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // The escape takes six characters and the end mark, seven of the eight bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  json += '"';
  return json;
}

// A number's text goes out without quotes or checks, so it must already be valid JSON.
std::string JsonValue(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::Number:
      return cell.text;
    case CellKind::Missing:
      return "null";
    case CellKind::Text:
      break;
  }
  return JsonString(cell.text);
}

// The field function sees each cell but not the separators, so these are never quoted or replaced.
template <class Fn>
std::string JoinedRow(const std::vector<std::string>& cells, std::string_view separator, Fn field) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += separator;
    line += field(cells[i]);
  }
  return line;
}

std::vector<std::string> Texts(const std::vector<Cell>& row) {
  std::vector<std::string> texts;
  texts.reserve(row.size());
  for (const Cell& cell : row) texts.push_back(cell.text);
  return texts;
}

}  // namespace

Cell NumberCell(long long value) { return {std::to_string(value), CellKind::Number}; }
Cell DecimalCell(std::string decimal) { return {std::move(decimal), CellKind::Number}; }
Cell TextCell(std::string text) { return {std::move(text), CellKind::Text}; }
Cell MissingCell(std::string shown) { return {std::move(shown), CellKind::Missing}; }

// The first field of that name wins. The text is returned whatever its kind, so a missing figure
// gives its shown text, not none.
std::optional<std::string> FigureTable::Field(std::string_view name) const {
  for (const TitleField& field : title) {
    if (field.name == name) return field.value.text;
  }
  return std::nullopt;
}

std::string TitleLine(const FigureTable& table) {
  std::string line;
  for (const TitleField& field : table.title) {
    if (!line.empty()) line += kFieldSeparator;
    // The window's name stands alone; every other field says what it is.
    if (field.name != "window") line += field.name + ": ";
    line += field.value.text;
  }
  return line;
}

std::string FormatText(const FigureTable& table) {
  const std::size_t columns = table.columns.size();
  std::vector<std::size_t> width(columns);
  std::vector<bool> right(columns);
  for (std::size_t c = 0; c < columns; ++c) {
    // The header counts towards the width and is aligned like its cells: "n" over 5 and 12 gives
    // width 2 and the lines " n", " 5" and "12".
    width[c] = table.columns[c].size();
    for (const std::vector<Cell>& row : table.rows)
      width[c] = std::max(width[c], row[c].text.size());
    right[c] = RightAligned(table, c);
  }
  // Reads the widths and alignments by reference, so they must be complete before the first call.
  // Blanks at the end of a line are cut.
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) text += kColumnGap;
      AppendPadded(text, cells[c], width[c], right[c]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + "\n";
  };

  std::string text = TitleLine(table) + "\n\n";
  text += line(table.columns);
  for (const std::vector<Cell>& row : table.rows) {
    assert(row.size() == columns);
    text += line(Texts(row));
  }
  return text;
}

// The title fields are left out, so the first record is the header.
std::string FormatCsv(const FigureTable& table) {
  std::string csv = JoinedRow(table.columns, ",", CsvField);
  csv += kCsvLineEnd;
  for (const std::vector<Cell>& row : table.rows) {
    assert(row.size() == table.columns.size());
    csv += JoinedRow(Texts(row), ",", CsvField);
    csv += kCsvLineEnd;
  }
  return csv;
}

std::string FormatJson(const FigureTable& table) {
  std::string json = "{\n";
  for (const TitleField& field : table.title) {
    // The comma can always follow, because "columns" comes after the last title field. Title
    // fields share the top level with "columns" and "rows", so their names must differ from these.
    json += "  " + JsonString(field.name) + ": " + JsonValue(field.value) + ",\n";
  }
  json += "  \"columns\": [";
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    json += (c > 0 ? ", " : "") + JsonString(table.columns[c]);
  }
  json += "],\n  \"rows\": [";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<Cell>& row = table.rows[r];
    assert(row.size() == table.columns.size());
    // The comma is written before each row but the first, so none is left after the last.
    json += r > 0 ? ",\n    {" : "\n    {";
    for (std::size_t c = 0; c < row.size(); ++c) {
      json += (c > 0 ? ", " : "") + JsonString(table.columns[c]) + ": " + JsonValue(row[c]);
    }
    json += "}";
  }
  // Without rows the brackets close on the same line, as "rows": [].
  json += table.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

std::string FormatTabSeparated(const FigureTable& table) {
  // The title is cleaned as one field, so it stays in the first cell of its line.
  std::string text = TabField(TitleLine(table)) + "\n";
  text += JoinedRow(table.columns, "\t", TabField) + "\n";
  for (const std::vector<Cell>& row : table.rows) {
    assert(row.size() == table.columns.size());
    text += JoinedRow(Texts(row), "\t", TabField) + "\n";
  }
  return text;
}

std::string FormatTable(const FigureTable& table, TableFormat format) {
  switch (format) {
    case TableFormat::Csv:
      return FormatCsv(table);
    case TableFormat::Json:
      return FormatJson(table);
    case TableFormat::Text:
      // Text leaves the switch and is handled by the return below.
      break;
  }
  return FormatText(table);
}

}  // namespace lumora
