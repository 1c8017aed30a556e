// Colours as R,G,B triples and the program's common palette.
#pragma once

#include <cstdint>

namespace lumora {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

// A screen pixel is 0x00RRGGBB.
constexpr std::uint32_t PixelOf(Colour c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
constexpr Colour ColourOf(std::uint32_t pixel) {
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

namespace palette {
inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};
inline constexpr Colour LightGrey{192, 192, 192};  // backgrounds and FillBox interiors
inline constexpr Colour DarkGrey{128, 128, 128};
inline constexpr Colour Red{255, 0, 0};            // window frames
inline constexpr Colour DarkRed{127, 0, 0};
inline constexpr Colour DarkGreen{0, 127, 0};      // chart axes
inline constexpr Colour Green{0, 255, 0};
inline constexpr Colour DarkBlue{0, 0, 127};       // labels
inline constexpr Colour Blue{0, 0, 255};
inline constexpr Colour Yellow{255, 255, 0};       // the highlighted number
inline constexpr Colour Purple{127, 0, 127};       // bars and marks
inline constexpr Colour Magenta{255, 0, 255};      // panels and guide lines
inline constexpr Colour Cyan{0, 255, 255};
inline constexpr Colour DarkCyan{0, 127, 127};
inline constexpr Colour Olive{127, 127, 0};
}  // namespace palette

}  // namespace lumora
