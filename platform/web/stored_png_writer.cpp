// The browser build's EncodePng and WritePng: the same pictures as the desktop's (4-bit palette
// up to 16 colours, in order of first appearance, 8-bit RGB otherwise), with the image data in
// stored (uncompressed) deflate blocks, so the page needs no libpng or zlib. Shots in the page
// are read back by tests, never shipped, so their size does not matter.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/output_file.h"
#include "platform/png_writer.h"

namespace lumora {
namespace {

// Turns a surface into a complete PNG in memory and, through WritePng, into a file. EncodePng
// first lets SmallPalette decide between palette and RGB, then lays out the raw rows, each led by
// a filter byte. StoredZlib wraps those rows without compressing them and adds their Adler-32, and
// PutChunk frames each part with its length and CRC-32. The chunk order is fixed: header, palette
// if there is one, image data, end.
constexpr std::size_t kMaxStoredBlock = 65535;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::size_t kMaxPaletteColours = 16;
constexpr std::uint8_t kNoFilter = 0;

// Works a byte at a time with a table built on the first call. Passing an earlier result as `crc`
// continues that sum over more data, since the inversion at the start undoes the one at the end.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    // Reducing at every byte keeps both sums below 65521, so they cannot overflow and each fits
    // its 16 bits of the result. The single byte 1 gives a = 2 and b = 2, so 0x00020002.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  // Four letters only: the array's fifth element is the string's closing null.
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

// A zlib stream of stored blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  // Read as one big-endian number, the two header bytes must be a multiple of 31: 0x7801 is 31 x
  // 991.
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  // A stored block's length has 16 bits, hence the split. A 640 x 480 palette picture has 480 rows
  // of 321 bytes, 154080 in all: two blocks of 65535 and a last one of 23010. The test at the end
  // lets empty input still produce the one final block a stream needs.
  do {
    const std::size_t size = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + size == raw.size();
    // Bit 0 marks the final block; the zero bits above it mean "stored" and fill the byte, so the
    // length starts on a byte boundary.
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(size));
    out.push_back(static_cast<std::uint8_t>(size >> 8));
    // The length again with its bits inverted, low byte first: 23010 is 0x59E2, so E2 59 is
    // followed by 1D A6.
    out.push_back(static_cast<std::uint8_t>(~size));
    out.push_back(static_cast<std::uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  PutBig32(out, Adler32(raw));
  return out;
}

// The surface's colours in order of first appearance, or nothing when there are more than 16.
std::vector<std::uint32_t> SmallPalette(const Surface& surface) {
  std::vector<std::uint32_t> palette;
  for (int y = 0; y < surface.Height(); ++y) {
    const std::uint32_t* row = surface.Row(y);
    // Stops at Width(), not Stride(): the padding pixels are not part of the picture and must not
    // use up palette entries.
    for (int x = 0; x < surface.Width(); ++x) {
      if (std::find(palette.begin(), palette.end(), row[x]) != palette.end()) continue;
      // A 17th colour ends the search at once.
      if (palette.size() == kMaxPaletteColours) return {};
      palette.push_back(row[x]);
    }
  }
  return palette;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const Surface& surface) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return Error{"the picture is empty"};
  const std::vector<std::uint32_t> palette = SmallPalette(surface);
  // Empty can only mean too many colours here, as a surface without pixels was turned away above.
  const bool indexed = !palette.empty();
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < surface.Height(); ++y) {
    raw.push_back(kNoFilter);
    const std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) {
      if (indexed) {
        // The search always succeeds, because the palette was collected from these same pixels.
        const auto index = static_cast<std::uint8_t>(
            std::find(palette.begin(), palette.end(), row[x]) - palette.begin());
        // Two pixels share a byte, the left one in the high half: indices 3 and 5 give 0x35.
        // Column 0 is even, so every row starts a new byte, and an odd width leaves the last low
        // half zero.
        if (x % 2 == 0) {
          raw.push_back(static_cast<std::uint8_t>(index << 4));
        } else {
          raw.back() |= index;
        }
      } else {
        const Colour c = ColourOf(row[x]);
        raw.insert(raw.end(), {c.r, c.g, c.b});
      }
    }
  }
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(surface.Width()));
  PutBig32(header, static_cast<std::uint32_t>(surface.Height()));
  // Bits per sample and colour type, then compression, filter method and interlacing, all zero.
  header.insert(header.end(), {static_cast<std::uint8_t>(indexed ? 4 : 8),
                               indexed ? kColourTypePalette : kColourTypeRgb, 0, 0, 0});

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  if (indexed) {
    std::vector<std::uint8_t> colours;
    // Written in palette order, since the pixels hold positions in this list; the chunk has to
    // stand before the image data.
    for (std::uint32_t pixel : palette) {
      const Colour c = ColourOf(pixel);
      colours.insert(colours.end(), {c.r, c.g, c.b});
    }
    PutChunk(png, "PLTE", colours);
  }
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  return png;
}

Status WritePng(const Surface& surface, const std::string& path) {
  Result<std::vector<std::uint8_t>> bytes = EncodePng(surface);
  // The picture is encoded before the path is touched, so an empty surface leaves an existing file
  // as it was.
  if (!bytes) return Error{"Could not write " + path + ": " + bytes.message() + "."};
  return WriteOutputFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace lumora
