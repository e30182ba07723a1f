/*
 * Steps forward from the previous index by a random offset that cannot complete a full circle.
 */
#include "engine/core/QyRandomIndex.h"

#include "engine/common/QyFloatToInt.h"
#include "engine/common/QyRand.h"

std::int32_t QyRandomIndex(std::int32_t count, std::int32_t previous) {
  if (count == 0) return 0;
  const double fraction = static_cast<double>(QyRand() % 1000) / 1000.0;
  const auto countLessOne = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) - 1u);
  // The fraction is at most 0.999, so k + 1 stays below a count of 2 or more. With count 10,
  // previous 3 and fraction 0.5, k is 4 and the result 8.
  const std::int32_t k = QyFloatToInt(fraction * static_cast<double>(countLessOne));
  // Remainders in 64 bits: a wrapped sum of INT32_MIN modulo -1 stays defined.
  if (previous == 0) return static_cast<std::int32_t>(1 + std::int64_t{k} % count);
  const auto sum =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(previous) + static_cast<std::uint32_t>(k) + 1u);
  return static_cast<std::int32_t>(std::int64_t{sum} % count);
}
