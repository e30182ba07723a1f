/*
 * Hands the range to the engine generator, whose state moves on with the draw.
 */
#include "xq/util/XQRandomMersenneTwister.h"

std::int32_t XQRandomMersenneTwister::IRandom(std::int32_t min, std::int32_t max) {
  return m_generator.Range(min, max);
}
