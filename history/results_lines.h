// The lines of a results text, numbered as an editor numbers them, kept for the reader to look
// at more than once: blank lines and comment lines (#...) are dropped, a quoted field may hold
// a line end (RFC 4180), and memory stays bounded whatever the text holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "history/draw_history.h"

namespace lumora {

// No line of a results file is longer: a draw with a dozen prize columns takes a few hundred.
inline constexpr std::size_t kMaxLineLength = 1000;
// Lines kept: the largest history, one draw more to refuse a longer file, and room for titles.
inline constexpr std::size_t kMaxKeptLines = kMaxDrawCount + 1 + 100;

struct TextLine {
  int number = 0;      // 1-based
  int lastNumber = 0;  // the line it ends on, when a quoted field holds line ends
  std::string_view text;
};

class LineSplitter {
 public:
  // Splits the next piece of UTF-8 text into lines. Fails for a line too long to be part of a
  // results file, naming it.
  Status Add(std::string_view text);
  // Ends the last line.
  Status Finish();

  std::size_t size() const { return lines_.size(); }
  TextLine operator[](std::size_t i) const;
  // After kMaxKeptLines lines the rest is only counted: the number of the first line not kept,
  // or 0 when every line was kept.
  int FirstUnkeptLine() const { return firstUnkept_; }

 private:
  struct Kept {
    int number;
    int lastNumber;
    std::uint32_t block;
    std::uint32_t offset;
    std::uint32_t size;
  };

  Status Append(char c);
  void EndLine(int last);

  // The kept text in blocks of fixed capacity, never moved once written: a growing single
  // buffer would briefly hold its old and its new copy.
  std::vector<std::string> blocks_;
  std::vector<Kept> lines_;
  std::string current_;
  int number_ = 1;        // the physical line being read
  int currentStart_ = 1;  // the line the current one started on
  bool inQuotes_ = false;
  bool afterCarriageReturn_ = false;
  int firstUnkept_ = 0;
};

}  // namespace lumora
