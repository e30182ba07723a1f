/*
 * Turns a world box into line-list and solid-box calls on the debug manager. The edge drawing
 * expands the box into eight corners, then into the 24 line ends of twelve separate edges, and
 * submits them once or twice. The full drawing runs the edge drawing first and adds the solid box
 * after it. Both look the debug manager up on each call and draw nothing without one.
 */
#include "engine/draw/QyBoundsDebugDraw.h"

#include <cmath>

#include "engine/core/QyDebugDraw.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"

namespace {

// Render-state words of the two passes of the edge drawing.
constexpr std::uint32_t kEdgeFirstPassState = 0x843C49;
constexpr std::uint32_t kEdgeSecondPassState = 0x841C61;

// A temporary material with the given render-state word, or null without a
// material manager.
QyNodePtr BoundsTempMaterial(std::uint32_t word) {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return QyNodePtr();
  QyNodePtr material = materials->AllocTempMaterial();
  // A material that is not a QyDefMaterialNode is returned as it came, without the word.
  if (auto* node = dynamic_cast<QyDefMaterialNode*>(material.Get())) node->SetRenderStateWord(word);
  return material;
}

}  // namespace

void QyDebugDrawBoundsEdges(const QyBounds& bounds, QyRGBA colour, QyDefMaterialNode* material) {
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  const QyVector3& low = bounds.GetWorldMin();
  const QyVector3& high = bounds.GetWorldMax();
  QyVector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of the index picks x, bit 1 picks y and bit 2 picks z. Corner 5 (binary 101) is
    // therefore high x, low y, high z, and two corners share an edge when their indices differ in
    // one bit.
    corners[i] = QyVector3((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
  }
  // Four edges along x, four along y, four along z.
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  // The edges share no vertices: twelve lines of two ends each give the 24 vertices and 24 indices
  // passed below.
  QyVector3 lines[24];
  for (int e = 0; e < 12; ++e) {
    lines[2 * e] = corners[kEdges[e][0]];
    lines[2 * e + 1] = corners[kEdges[e][1]];
  }
  if (material) {
    debug->DrawPrimitivesFlat(QyNodePtr(material), QY_PRIMITIVE_LINELIST, lines, colour, 24, 24, 12,
                              QY_DEBUG_RENDER_LAYER);
    return;
  }
  debug->DrawPrimitivesFlat(BoundsTempMaterial(kEdgeFirstPassState), QY_PRIMITIVE_LINELIST, lines, colour, 24,
                            24, 12, QY_DEBUG_RENDER_LAYER);
  debug->DrawPrimitivesFlat(BoundsTempMaterial(kEdgeSecondPassState), QY_PRIMITIVE_LINELIST, lines, colour,
                            24, 24, 12, QY_DEBUG_RENDER_LAYER);
}

void QyDebugDrawBounds(const QyBounds& bounds, QyRGBA colour, QyDefMaterialNode* material) {
  QyDebugDrawBoundsEdges(bounds, colour, material);
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  const QyVector3& low = bounds.GetWorldMin();
  const QyVector3& high = bounds.GetWorldMax();
  QyMatrix44 centre;
  const QyVector3 middle = QyVector3::Scale(0.5f, low + high);
  // Only the translation in row 3 is written. A box from (1, 2, 3) to (3, 6, 11) gives (2, 4, 7)
  // here and the size (2, 4, 8) below.
  centre.m[3][0] = middle.x;
  centre.m[3][1] = middle.y;
  centre.m[3][2] = middle.z;
  const QyVector3 size = high - low;
  debug->DrawSolidBox(centre, std::fabs(size.x), std::fabs(size.y), std::fabs(size.z), 2, 3, 7, 0, colour);
}
