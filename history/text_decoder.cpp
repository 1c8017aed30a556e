// Byte-order marks, UTF-16 to UTF-8, and the encodings a results file cannot be read in.
#include "history/text_decoder.h"

namespace lumora {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// The length is given because the mark holds zero bytes, at which a plain C string would end.
constexpr std::string_view kUtf32LittleMark{"\xFF\xFE\0\0", 4};
constexpr std::string_view kUtf32BigMark{"\0\0\xFE\xFF", 4};

// Bytes looked at before the encoding is decided: enough for any mark and for the pattern of
// zero bytes that UTF-16 text without a mark shows in its first characters.
constexpr std::size_t kHeadBytes = 64;
constexpr char32_t kReplacement = 0xFFFD;

// Latin text in UTF-16 has a zero byte in every other place; text in UTF-8 has next to none.
bool LooksLikeUtf16(std::string_view head) {
  const std::size_t pairs = head.size() / 2;
  // Under four bytes there is too little to judge by, so such a head passes as UTF-8.
  if (pairs < 2) return false;
  std::size_t zerosEven = 0;
  std::size_t zerosOdd = 0;
  for (std::size_t i = 0; i < pairs * 2; ++i) {
    if (head[i] == '\0') ++(i % 2 == 0 ? zerosEven : zerosOdd);
  }
  // Half the pairs are enough on one side, as 16 zeros in a head of 64 bytes (32 pairs), but a
  // single zero on the other side rules UTF-16 out.
  const auto mostly = [pairs](std::size_t zeros) { return zeros * 2 >= pairs; };
  return (mostly(zerosOdd) && zerosEven == 0) || (mostly(zerosEven) && zerosOdd == 0);
}

// Writes one to four bytes by the size of the code: U+20AC takes the third branch and becomes E2
// 82 AC. Callers pair or replace surrogates first, so none is encoded here.
void AppendCodePoint(char32_t code, std::string& text) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

Status TextDecoder::Decode(std::string_view bytes, std::string& text) {
  if (encoding_ == Encoding::Unknown) {
    // While the encoding is unknown, head_ is the only place the bytes go. After a refusal it
    // stays full and the encoding unknown, so a further call takes nothing and gets the same error
    // from Start.
    const std::size_t taken = std::min(bytes.size(), kHeadBytes - head_.size());
    head_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (head_.size() < kHeadBytes) return Status::Ok();
    if (Status started = Start(text); !started) return started;
  }
  // What is left of this piece follows the head that Start has just written, so the order of the
  // text is kept.
  if (encoding_ == Encoding::Utf8) {
    text.append(bytes);
  } else {
    DecodeUtf16(bytes, text);
  }
  return Status::Ok();
}

Status TextDecoder::Finish(std::string& text) {
  if (encoding_ == Encoding::Unknown) {
    // A file shorter than kHeadBytes is decided only here; an empty one counts as UTF-8 and adds
    // nothing.
    if (Status started = Start(text); !started) return started;
  }
  // Only UTF-16 leaves anything here. A lone high surrogate and an odd byte together give one
  // replacement character.
  if (!pendingByte_.empty() || highSurrogate_ != 0) {
    // The file ends inside a character: show that something is there rather than drop it.
    pendingByte_.clear();
    highSurrogate_ = 0;
    AppendCodePoint(kReplacement, text);
  }
  return Status::Ok();
}

Status TextDecoder::Start(std::string& text) {
  std::string_view head = head_;
  // Must come before the UTF-16 test: the little-endian UTF-32 mark begins with the same two bytes
  // as the UTF-16 one.
  if (head.starts_with(kUtf32LittleMark) || head.starts_with(kUtf32BigMark)) {
    return Error{"the file is UTF-32: save it as UTF-8"};
  }
  if (head.starts_with(kUtf8Mark)) {
    encoding_ = Encoding::Utf8;
    head.remove_prefix(kUtf8Mark.size());
  } else if (head.starts_with(kUtf16LittleMark)) {
    encoding_ = Encoding::Utf16Little;
    head.remove_prefix(kUtf16LittleMark.size());
  } else if (head.starts_with(kUtf16BigMark)) {
    encoding_ = Encoding::Utf16Big;
    head.remove_prefix(kUtf16BigMark.size());
  } else if (LooksLikeUtf16(head)) {
    return Error{"the file is UTF-16 without a byte-order mark: save it as UTF-8"};
  } else {
    encoding_ = Encoding::Utf8;
  }
  if (encoding_ == Encoding::Utf8) {
    text.append(head);
  } else {
    DecodeUtf16(head, text);
  }
  // Cleared only now, because `head` is a view into it.
  head_.clear();
  head_.shrink_to_fit();
  return Status::Ok();
}

void TextDecoder::DecodeUtf16(std::string_view bytes, std::string& text) {
  const bool little = encoding_ == Encoding::Utf16Little;
  std::size_t i = 0;
  // Between calls pendingByte_ holds at most one byte. It is completed by the first new byte, and
  // the loop below then starts at 1; an empty piece leaves it waiting.
  if (!pendingByte_.empty() && !bytes.empty()) {
    pendingByte_ += bytes[0];
    i = 1;
  }
  const auto handle = [&](unsigned char a, unsigned char b) {
    const char16_t unit =
        little ? static_cast<char16_t>(a | (b << 8)) : static_cast<char16_t>((a << 8) | b);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // Two high surrogates in a row: the earlier one has lost its partner and is replaced, the
      // new one waits, perhaps into the next call.
      if (highSurrogate_ != 0) AppendCodePoint(kReplacement, text);
      highSurrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (highSurrogate_ == 0) {
        AppendCodePoint(kReplacement, text);
        return;
      }
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      const char32_t code = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                            (static_cast<char32_t>(unit) - 0xDC00);
      highSurrogate_ = 0;
      AppendCodePoint(code, text);
      return;
    }
    // An ordinary unit after a high surrogate: the broken half is shown first, then the unit
    // itself is written.
    if (highSurrogate_ != 0) {
      highSurrogate_ = 0;
      AppendCodePoint(kReplacement, text);
    }
    AppendCodePoint(unit, text);
  };
  if (pendingByte_.size() == 2) {
    handle(static_cast<unsigned char>(pendingByte_[0]),
           static_cast<unsigned char>(pendingByte_[1]));
    pendingByte_.clear();
  }
  for (; i + 1 < bytes.size(); i += 2) {
    handle(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]));
  }
  if (i < bytes.size()) pendingByte_ = bytes.substr(i);
}

}  // namespace lumora
