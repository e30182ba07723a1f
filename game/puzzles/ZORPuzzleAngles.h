#pragma once

// The angles the puzzles turn their pieces by, in radians.
namespace ZORPuzzleAngles {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.28318530f;
inline constexpr float kHalfPi = 1.57079633f;
inline constexpr float kQuarterPi = 0.785398163f;

}  // namespace ZORPuzzleAngles
