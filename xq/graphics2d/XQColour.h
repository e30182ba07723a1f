#pragma once
// The framework's colour.

#include <cstdint>

/// Four bytes, in this order: red, green, blue, alpha.
class XQColour {
 public:
  constexpr XQColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}

  /// The colour as the engine packs it: alpha in the top byte, then red,
  /// green and blue.
  constexpr std::uint32_t ToArgb() const {
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
  }

  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  std::uint8_t a;
};

static_assert(sizeof(XQColour) == 4, "a colour is four bytes");

/// Colours of the world objects' debug output (alpha 0, as they are drawn).
inline constexpr XQColour XQCOLOUR_RED{255, 0, 0, 0};
inline constexpr XQColour XQCOLOUR_GREEN{0, 255, 0, 0};
inline constexpr XQColour XQCOLOUR_BLUE{0, 0, 255, 0};
inline constexpr XQColour XQCOLOUR_YELLOW{255, 255, 0, 0};
/// The default colour of the on-screen message list.
inline constexpr XQColour XQCOLOUR_OPAQUE_BLACK{0, 0, 0, 255};
