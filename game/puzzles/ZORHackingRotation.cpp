/*
 * Stores a grid direction as an index and derives angles and cell offsets from it. Only Set and
 * Clear can leave it at none; Next and Previous always land in 0..7. Wrap and Step are static and
 * touch no stored direction.
 */
#include "game/puzzles/ZORHackingRotation.h"

#include "game/puzzles/ZORPuzzleAngles.h"

namespace {

using ZORPuzzleAngles::kQuarterPi;
// Indexed by direction, with y growing downward: 0 is (0, -1), up, and 3 is (1, 1), down and
// right.
constexpr std::int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

void ZORHackingRotation::Set(std::int32_t direction) {
  // A clamp, not a walk of one step at a time: any value costs the same.
  m_direction = direction > 7 ? 7 : (direction < kNone ? kNone : direction);
}

void ZORHackingRotation::Next() {
  m_direction = m_direction + 1 > 7 ? 0 : m_direction + 1;
}

void ZORHackingRotation::Previous() {
  m_direction = m_direction - 1 < 0 ? 7 : m_direction - 1;
}

std::int32_t ZORHackingRotation::GetDegrees() const {
  return m_direction == kNone ? -1 : 45 * m_direction;
}

float ZORHackingRotation::GetRadians() const {
  return m_direction == kNone ? -1.0f : static_cast<float>(m_direction) * kQuarterPi;
}

std::int32_t ZORHackingRotation::Wrap(std::int64_t direction) {
  // The remainder takes the sign of the dividend: -3 gives -3, and adding 8 makes it 5.
  const std::int64_t wrapped = direction % 8;
  return static_cast<std::int32_t>(wrapped < 0 ? wrapped + 8 : wrapped);
}

void ZORHackingRotation::Step(std::int32_t direction, std::int32_t& x, std::int32_t& y) {
  if (direction < 0 || direction > 7) return;
  x += kStepX[direction];
  y += kStepY[direction];
}
