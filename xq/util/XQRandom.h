#pragma once
// The framework's interface of a random generator.

#include <cstdint>

/// Draws whole numbers in a closed range.
class XQRandom {
 public:
  virtual ~XQRandom() = default;

  /// A number from `min` to `max`, both included; 0x80000000 (the most
  /// negative int) when `max` < `min`.
  virtual std::int32_t IRandom(std::int32_t min, std::int32_t max) = 0;
};
