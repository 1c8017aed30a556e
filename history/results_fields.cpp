// Splitting a line at its separator, RFC 4180 quotes, and dates split by a comma or a blank.
#include "history/results_fields.h"

#include "history/results_date.h"

namespace lumora {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char SeparatorChar(Separator separator) {
  switch (separator) {
    case Separator::Comma:
      return ',';
    case Separator::Semicolon:
      return ';';
    case Separator::Tab:
      return '\t';
    case Separator::Blanks:
      return ' ';
  }
  return ',';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Joins fields back into one where a comma or a blank split a date written with a month name:
// "January 7", "2009" or "7", "Jan", "2009". A field that is a date already, or a weekday name
// of its own column, stays as it is.
void JoinSplitDates(LineFields& out) {
  constexpr std::size_t kMostParts = 4;  // "Jan", "7,", "2009" and a time
  std::vector<std::string_view>& fields = out.fields;
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    if (!NamesMonth(fields[i]) && !NamesMonth(fields[i + 1])) continue;
    if (ReadDate(fields[i]) || IsWeekdayName(fields[i])) continue;
    for (std::size_t parts = 2; parts <= kMostParts && i + parts <= fields.size(); ++parts) {
      const std::size_t start = out.scratch.size();
      for (std::size_t k = 0; k < parts; ++k) {
        if (k > 0) out.scratch += ' ';
        out.scratch += fields[i + k];
      }
      const std::string_view joined = std::string_view(out.scratch).substr(start);
      if (ReadDate(joined)) {
        fields[i] = joined;
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     fields.begin() + static_cast<std::ptrdiff_t>(i + parts));
        break;
      }
      out.scratch.resize(start);
    }
  }
}

}  // namespace

void SplitFields(std::string_view line, Separator separator, LineFields& out) {
  out.fields.clear();
  out.scratch.clear();
  // Room for every unquoted field and every joined date, so no field moves while others are
  // added.
  out.scratch.reserve(2 * line.size() + 16);
  const bool blanks = separator == Separator::Blanks;
  const char separatorChar = SeparatorChar(separator);
  const auto isSeparator = [&](char c) { return blanks ? IsBlank(c) : c == separatorChar; };
  const auto isPadding = [&](char c) { return c == ' ' || (c == '\t' && separatorChar != '\t'); };

  std::size_t i = 0;
  const std::size_t n = line.size();
  if (blanks) {
    while (i < n && IsBlank(line[i])) ++i;
  }
  while (true) {
    while (i < n && isPadding(line[i])) ++i;
    if (i < n && line[i] == '"') {
      const std::size_t start = out.scratch.size();
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            out.scratch += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.scratch += line[i++];
      }
      // Text after the closing quote belongs to the field, as spreadsheets read it.
      while (i < n && !isSeparator(line[i])) out.scratch += line[i++];
      out.fields.push_back(Trim(std::string_view(out.scratch).substr(start)));
    } else {
      const std::size_t start = i;
      while (i < n && !isSeparator(line[i])) ++i;
      out.fields.push_back(Trim(line.substr(start, i - start)));
    }
    if (i >= n) break;
    if (blanks) {
      while (i < n && IsBlank(line[i])) ++i;
      if (i >= n) break;
    } else {
      ++i;
    }
  }
  if (separator == Separator::Comma || blanks) JoinSplitDates(out);
}

std::size_t CountedFields(const LineFields& fields) {
  std::size_t count = fields.fields.size();
  while (count > 0 && fields.fields[count - 1].empty()) --count;
  return count;
}

}  // namespace lumora
