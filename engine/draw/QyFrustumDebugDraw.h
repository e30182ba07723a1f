#pragma once
// The debug drawing of a view volume.

#include "engine/common/QyFrustum.h"

/// Draws a view volume through the debug manager (nothing without one). A
/// volume built from a camera shows its four side faces, each a translucent
/// triangle from the apex to the points 1000 units out towards two
/// neighbouring near corners, in a colour of its own; any other volume shows
/// a translucent triangle from the apex to each pair of neighbouring hull
/// points (its points after the apex) and a line from the apex to each.
void QyDebugDrawFrustum(const QyFrustum& volume);
