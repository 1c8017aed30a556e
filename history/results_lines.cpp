// Line ends (LF, CRLF, CR), quoted line ends, blank and comment lines, and the length limit.
#include "history/results_lines.h"

#include <cassert>

namespace lumora {
namespace {

// Cuts text that arrives in pieces of any size into numbered lines and keeps those with content.
// The state between characters lives in members, so a piece may end anywhere, even inside a quoted
// field or between CR and LF. Characters gather in current_ through Append, which holds the length
// limit; EndLine then drops the line or copies it into a block and records where it lies. Finish
// has to follow the last Add, or a last line without a line end is lost.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Error LineError(int line, const std::string& what) {
  return Error{"line " + std::to_string(line) + ": " + what};
}

}  // namespace

// The view points into a block, so it must not outlive the splitter.
TextLine LineSplitter::operator[](std::size_t i) const {
  assert(i < lines_.size());
  const Kept& kept = lines_[i];
  return {kept.number, kept.lastNumber,
          std::string_view(blocks_[kept.block]).substr(kept.offset, kept.size)};
}

Status LineSplitter::Add(std::string_view text) {
  if (firstUnkept_ != 0) return Status::Ok();
  for (const char c : text) {
    // The CR before this LF already ended the line; counting both would number the line after
    // "a\r\n" as 3 instead of 2.
    if (c == '\n' && afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      continue;
    }
    afterCarriageReturn_ = c == '\r';
    if (c == '\n' || c == '\r') {
      ++number_;
      if (inQuotes_) {
        if (Status kept = Append('\n'); !kept) return kept;
        continue;
      }
      EndLine(number_ - 1);
      if (firstUnkept_ != 0) return Status::Ok();
      continue;
    }
    // A doubled quote inside a field flips this twice and so leaves the state as it was.
    if (c == '"') inQuotes_ = !inQuotes_;
    if (Status kept = Append(c); !kept) return kept;
  }
  return Status::Ok();
}

Status LineSplitter::Finish() {
  if (firstUnkept_ != 0) return Status::Ok();
  if (inQuotes_ && number_ > currentStart_) {
    return LineError(currentStart_,
                     "a quoted field opened on this line is never closed (a \" is missing)");
  }
  EndLine(number_);
  return Status::Ok();
}

Status LineSplitter::Append(char c) {
  // Counts bytes, line ends inside quotes included: 1,000 fit and the next one fails. An unclosed
  // quote swallows the lines after it until it gets here, hence the message naming the line where
  // it began.
  if (current_.size() == kMaxLineLength) {
    if (inQuotes_ && number_ > currentStart_) {
      return LineError(currentStart_,
                       "a quoted field opened on this line is not closed before "
                       "line " +
                           std::to_string(number_) + " (a \" is missing)");
    }
    return LineError(currentStart_, "the line is longer than " + std::to_string(kMaxLineLength) +
                                        " characters, far more than a draw's line holds");
  }
  current_ += c;
  return Status::Ok();
}

void LineSplitter::EndLine(int last) {
  const int start = currentStart_;
  // Moved on before the line can be dropped, so blank and comment lines still count in the
  // numbering.
  currentStart_ = last + 1;
  inQuotes_ = false;
  std::size_t first = 0;
  while (first < current_.size() && IsBlank(current_[first])) ++first;
  // "#1234" is a draw's number, not a comment: such a line is read, so no draw goes unseen.
  const bool comment =
      first < current_.size() && current_[first] == '#' &&
      !(first + 1 < current_.size() && current_[first + 1] >= '0' && current_[first + 1] <= '9');
  if (first == current_.size() || comment) {
    current_.clear();
    return;
  }
  if (lines_.size() == kMaxKeptLines) {
    firstUnkept_ = start;
    current_.clear();
    return;
  }
  // A line is never split over two blocks, so one view can show it. With 1,048,000 bytes in the
  // block, a line of 600 would pass 1,048,576 and starts a new one.
  if (blocks_.empty() || blocks_.back().size() + current_.size() > kBlockBytes) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockBytes);
  }
  std::string& block = blocks_.back();
  lines_.push_back({start, last, static_cast<std::uint32_t>(blocks_.size() - 1),
                    static_cast<std::uint32_t>(block.size()),
                    static_cast<std::uint32_t>(current_.size())});
  block += current_;
  current_.clear();
}

}  // namespace lumora
