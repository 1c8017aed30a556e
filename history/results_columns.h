// Which fields of a results file's lines hold the date and the five numbers: named with
// --columns, found from the header's names, or found from the data; and the five numbers of a
// line read under them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "history/draw_history.h"

namespace lumora {

inline constexpr int kNumbersPerDraw = 5;

struct ColumnLayout {
  int date = -1;  // 0-based field of the date
  // The field of each number; when the five are written together in one field, that field
  // five times.
  std::array<int, kNumbersPerDraw> numbers{-1, -1, -1, -1, -1};
  bool together = false;

  // How many fields a line needs to hold every column of the layout.
  std::size_t FieldsNeeded() const;
  friend bool operator==(const ColumnLayout&, const ColumnLayout&) = default;
};

// --columns: one name a column, in order: date, n1..n5 (or numbers, for the five written
// together in one field); any other name (draw, bonus, jackpot, -) a column that is not read.
Result<ColumnLayout> ParseColumnsOption(std::string_view text);

// What a header line names: the layouts it may mean (a "Numbers" column may hold the five
// together or be the first of five). None when it names no date or no numbers; an error when
// it names a sixth number, which a draw of this game does not have.
Status LayoutsOfHeader(const std::vector<std::string_view>& names,
                       std::vector<ColumnLayout>& layouts);

// The layouts under which the fields read as a date and a draw, at most `most` of them.
void LayoutsOfLine(const std::vector<std::string_view>& fields, std::size_t most,
                   std::vector<ColumnLayout>& layouts);

// True when the fields read as a date and a draw under the layout.
bool Fits(const std::vector<std::string_view>& fields, const ColumnLayout& layout);

// True when the fields hold what only a draw's line holds: a date, or five numbers from 0 to 35
// (apart or written together). A line without either is a title or a header.
bool LooksLikeDraw(const std::vector<std::string_view>& fields);

// The five numbers of a line under the layout: five different numbers 1..35, or five zeros. The
// message of a refusal says what is wrong with them, without the line's number.
Result<Draw> ReadDraw(const std::vector<std::string_view>& fields, const ColumnLayout& layout);

// A whole number 0..35 written with digits only (leading zeros allowed).
std::optional<int> ReadNumber(std::string_view text);

// "03-11-17-25-33", "3 11 17 25 33", "3,11,17,25,33": five numbers in one field.
std::optional<Draw> ReadNumbersTogether(std::string_view text);

}  // namespace lumora
