/*
 * Pairs the two end points with their colours in parallel arrays and passes them as a single
 * batch, with each index describing one vertex.
 */
#include "engine/draw/QyDrawDebugLine.h"

#include "engine/core/QyDebugDraw.h"

void QyDrawDebugLine(const QyVector3& from, const QyVector3& to, std::uint32_t fromColour,
                     std::uint32_t toColour) {
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  const QyVector3 points[2] = {from, to};
  const std::uint32_t colours[2] = {fromColour, toColour};
  debug->DrawLines(points, colours, 2);
}
