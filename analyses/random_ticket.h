// The random ticket: five numbers in ascending order as five coloured panels in a zigzag, each
// number in block digits of a 3 x 7 cell font.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/canvas.h"

namespace lumora {

using RandomTicket = std::array<std::uint8_t, 5>;

// The ten digits, seven rows of three cells from the top; '#' is a lit cell.
inline constexpr int kDigitRows = 7;
inline constexpr int kDigitColumns = 3;
inline constexpr std::array<std::array<std::string_view, kDigitRows>, 10> DigitFont{{
    {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"},  // 0
    {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."},  // 1
    {"###", "#.#", "..#", ".#.", "#..", "#..", "###"},  // 2
    {"###", "#.#", "..#", ".##", "..#", "#.#", "###"},  // 3
    {"#..", "#.#", "#.#", "###", "..#", "..#", "..#"},  // 4
    {"###", "#..", "#..", "###", "..#", "#.#", "###"},  // 5
    {"###", "#.#", "#..", "#..", "###", "#.#", "###"},  // 6
    {"###", "..#", "..#", ".#.", ".#.", "#..", "#.."},  // 7
    {"###", "#.#", "###", ".#.", "###", "#.#", "###"},  // 8
    {"###", "#.#", "###", "..#", "..#", "#.#", "###"},  // 9
}};

constexpr bool DigitCellLit(int digit, int row, int column) {
  return DigitFont[digit][row][column] == '#';
}

// Ascending, in place, by exchanges; the ticket stays sorted after the window's first paint.
void SortRandomSet(RandomTicket& ticket);

// The frame and the five panels of a sorted ticket.
void PaintRandomTicket(Canvas& canvas, const RandomTicket& ticket);

}  // namespace lumora
