#pragma once
// The debug drawing of a bounding box.

#include "engine/common/QyBounds.h"
#include "engine/common/QyRGBA.h"

class QyDefMaterialNode;

/// Draws the world box's twelve edges as a line list through the debug
/// manager (nothing without one). Without a material the lines are drawn
/// twice, with two temporary materials of the render-state words 0x843C49
/// and 0x841C61; with a material, once with it.
void QyDebugDrawBoundsEdges(const QyBounds& bounds, QyRGBA colour, QyDefMaterialNode* material = nullptr);

/// `QyDebugDrawBoundsEdges`, then a solid box of the world box's centre and
/// extents in the same colour (material state values 2, 3, 7, 0).
void QyDebugDrawBounds(const QyBounds& bounds, QyRGBA colour, QyDefMaterialNode* material = nullptr);
