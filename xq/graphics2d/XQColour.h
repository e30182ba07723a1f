#pragma once
// The framework's colour.

#include <cstdint>

/// Four bytes, in this order: red, green, blue, alpha.
class XQColour {
 public:
  constexpr XQColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}

  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  std::uint8_t a;
};

static_assert(sizeof(XQColour) == 4, "a colour is four bytes");
