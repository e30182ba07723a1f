/*
 * Copies the arguments of drawing calls into plain structs and appends them to the public vectors
 * that a test reads afterwards. Point and colour arrays are copied by vertex count, so the caller
 * may free or reuse them once the call returns. Materials are reduced at call time to a
 * render-state word or a texture pointer, so changing a material's state word later does not alter
 * the record.
 */
#include "tests/support/RecordingDebugManager.h"

#include "engine/draw/QyDefMaterialNode.h"

void RecordingDebugManager::DrawPrimitivesFlat(QyNodePtr material, std::uint32_t kind,
                                               const QyVector3* positions, QyRGBA colour,
                                               std::uint32_t indexCount, std::uint32_t vertexCount,
                                               std::uint32_t primitiveCount, std::uint32_t layer) {
  Primitives call;
  // Tells a missing material apart from one whose state word is 0 or whose node is of another
  // type; materialWord is 0 in all three cases.
  call.hasMaterial = static_cast<bool>(material);
  if (auto* node = dynamic_cast<QyDefMaterialNode*>(material.Get()))
    call.materialWord = node->GetRenderStateWord();
  call.kind = kind;
  // The length is vertexCount, not indexCount, so the array must hold at least that many points.
  // With null positions the list stays empty while the counts are still recorded.
  if (positions) call.positions.assign(positions, positions + vertexCount);
  call.colour = colour;
  call.indexCount = indexCount;
  call.vertexCount = vertexCount;
  call.primitiveCount = primitiveCount;
  call.layer = layer;
  primitives.push_back(std::move(call));
}

void RecordingDebugManager::DrawSolidBox(const QyMatrix44& matrix, float sizeX, float sizeY, float sizeZ,
                                         std::uint32_t state0, std::uint32_t state1, std::uint32_t state2,
                                         std::uint32_t state3, QyRGBA colour) {
  SolidBox call;
  call.matrix = matrix;
  call.size[0] = sizeX;
  call.size[1] = sizeY;
  call.size[2] = sizeZ;
  call.states[0] = state0;
  call.states[1] = state1;
  call.states[2] = state2;
  call.states[3] = state3;
  call.colour = colour;
  boxes.push_back(call);
}

void RecordingDebugManager::DrawAxes(const QyMatrix44& matrix, float size, std::uint32_t screenSize,
                                     QyRGBA colour) {
  axes.push_back(Axes{matrix, size, screenSize, colour});
}

void RecordingDebugManager::DrawAxisArrow(const QyMatrix44& matrix, QyRGBA colour, float size,
                                          std::uint32_t axis, std::uint32_t screenSize) {
  arrows.push_back(AxisArrow{matrix, colour, size, axis, screenSize});
}

void RecordingDebugManager::DrawPrimitives(QyNodePtr material, const QyVector3* positions,
                                           const QyRGBA* colours, std::uint32_t vertexCount,
                                           std::uint32_t indexCount, std::uint32_t kind,
                                           std::uint32_t layer) {
  ColouredPrimitives call;
  if (const auto* node = dynamic_cast<const QyDefMaterialNode*>(material.Get()))
    call.materialWord = node->GetRenderStateWord();
  if (positions) call.positions.assign(positions, positions + vertexCount);
  // Unlike the flat call with its single colour, this one needs one colour per vertex.
  if (colours) call.colours.assign(colours, colours + vertexCount);
  call.indexCount = indexCount;
  call.kind = kind;
  call.layer = layer;
  coloured.push_back(std::move(call));
}

void RecordingDebugManager::DrawScreenQuad(QyNodePtr material, float x, float y, float width, float height,
                                           std::uint32_t colour) {
  // Stays null without a material or when the node is not a QyDefMaterialNode; the quad is
  // recorded either way.
  QyNodeBase* texture = nullptr;
  if (auto* node = dynamic_cast<QyDefMaterialNode*>(material.Get())) texture = node->GetTexture(0);
  quads.push_back(Quad{texture, x, y, width, height, colour});
}
