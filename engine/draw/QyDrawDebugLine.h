#pragma once
// One debug line between two points, each end in its own colour.

#include <cstdint>

#include "engine/common/QyVector3.h"

/// Draws a line from `from` (in `fromColour`) to `to` (in `toColour`),
/// packed ARGB, through the debug manager's line list (layer 10, the 3D
/// debug material); nothing without a debug manager. Main thread only.
void QyDrawDebugLine(const QyVector3& from, const QyVector3& to, std::uint32_t fromColour,
                     std::uint32_t toColour);

/// The same line in one colour.
inline void QyDrawDebugLine(const QyVector3& from, const QyVector3& to, std::uint32_t colour) {
  QyDrawDebugLine(from, to, colour, colour);
}
