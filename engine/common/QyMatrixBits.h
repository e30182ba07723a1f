#pragma once
// Bitwise equality of matrices, for results kept while a matrix does not
// change.

#include <bit>
#include <cstdint>

#include "engine/common/QyMatrix44.h"

/// Whether the two matrices hold the same bits in every element (so -0
/// differs from 0 and a NaN matches itself): whatever was worked out from
/// one is exactly what the other gives.
inline bool QySameMatrixBits(const QyMatrix44& a, const QyMatrix44& b) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      if (std::bit_cast<std::uint32_t>(a.m[row][column]) != std::bit_cast<std::uint32_t>(b.m[row][column]))
        return false;
    }
  }
  return true;
}
