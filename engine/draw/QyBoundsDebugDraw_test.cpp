/*
 * Checks the bounds drawing through a recording debug manager that keeps the arguments of each
 * call. The drawing code finds its managers by lookup, so the point at which a test constructs one
 * decides which branch runs. The first test therefore steps through no debug manager, no material
 * manager, both, and a given material. The second covers the solid box that follows the edges.
 */
#include "engine/draw/QyBoundsDebugDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

// Grows a default bounds by two opposite corners, which become its minimum and maximum.
QyBounds Box(const QyVector3& minimum, const QyVector3& maximum) {
  QyBounds bounds;
  bounds.AddPoint(minimum);
  bounds.AddPoint(maximum);
  return bounds;
}

TEST(QyBoundsDebugDrawTest, EdgesAreDrawnTwiceWithTwoTemporaryMaterials) {
  const QyBounds bounds = Box(QyVector3(-1, -2, -3), QyVector3(1, 2, 3));
  QyDebugDrawBoundsEdges(bounds, QyRGBA(0xFF00FF00));  // no debug manager: nothing, no crash

  RecordingDebugManager debug;
  QyDebugDrawBoundsEdges(bounds, QyRGBA(0xFF00FF00));  // no material manager: no materials
  ASSERT_EQ(debug.primitives.size(), 2u);
  EXPECT_FALSE(debug.primitives[0].hasMaterial);
  // The recorder accumulates calls, so it is emptied before each step that counts them.
  debug.primitives.clear();

  QyMaterialManagerBase materials;
  QyDebugDrawBoundsEdges(bounds, QyRGBA(0xFF00FF00));
  ASSERT_EQ(debug.primitives.size(), 2u);
  EXPECT_EQ(debug.primitives[0].materialWord, 0x843C49u);
  EXPECT_EQ(debug.primitives[1].materialWord, 0x841C61u);
  for (const RecordingDebugManager::Primitives& call : debug.primitives) {
    EXPECT_EQ(call.kind, QY_PRIMITIVE_LINELIST);
    EXPECT_EQ(call.indexCount, 24u);
    EXPECT_EQ(call.vertexCount, 24u);
    EXPECT_EQ(call.primitiveCount, 12u);
    EXPECT_EQ(call.layer, 10u);
    EXPECT_EQ(call.colour.value, 0xFF00FF00u);
  }
  // Twelve edges along the axes: four of each length, every end a corner.
  std::vector<float> lengths;
  // Both passes are given the same line ends, so checking the first one's positions is enough for
  // the shape.
  const std::vector<QyVector3>& v = debug.primitives[0].positions;
  ASSERT_EQ(v.size(), 24u);
  for (std::size_t i = 0; i < 24; i += 2) {
    lengths.push_back(QyVector3::Length(v[i + 1] - v[i]));
    // The box is symmetric about the origin, so each corner coordinate has the same absolute value
    // whichever side it lies on: 1, 2 or 3.
    for (const QyVector3& p : {v[i], v[i + 1]}) {
      EXPECT_EQ(std::fabs(p.x), 1.0f);
      EXPECT_EQ(std::fabs(p.y), 2.0f);
      EXPECT_EQ(std::fabs(p.z), 3.0f);
    }
  }
  // Sorting makes the check independent of the order of the edges. The extents are 2, 4 and 6,
  // with four edges for each.
  std::sort(lengths.begin(), lengths.end());
  EXPECT_EQ(lengths, (std::vector<float>{2, 2, 2, 2, 4, 4, 4, 4, 6, 6, 6, 6}));

  // A given material draws once.
  debug.primitives.clear();
  // The node is held here by one reference while the drawing gets a plain pointer, so a count of 1
  // afterwards shows that nothing kept it.
  QyNodePtr given(new QyDefMaterialNode);
  static_cast<QyDefMaterialNode*>(given.Get())->SetRenderStateWord(0x1234);
  QyDebugDrawBoundsEdges(bounds, QyRGBA(1), static_cast<QyDefMaterialNode*>(given.Get()));
  ASSERT_EQ(debug.primitives.size(), 1u);
  EXPECT_EQ(debug.primitives[0].materialWord, 0x1234u);
  EXPECT_EQ(given->GetRefCount(), 1);  // the debug manager let its reference go
}

TEST(QyBoundsDebugDrawTest, DebugDrawAddsASolidBoxAtTheCentre) {
  RecordingDebugManager debug;
  const QyBounds bounds = Box(QyVector3(1, 2, 3), QyVector3(3, 6, 11));
  QyDebugDrawBounds(bounds, QyRGBA(0x80FF0000));
  // Without a material manager the two edge passes are still submitted, with null materials.
  EXPECT_EQ(debug.primitives.size(), 2u);
  ASSERT_EQ(debug.boxes.size(), 1u);
  const RecordingDebugManager::SolidBox& box = debug.boxes[0];
  EXPECT_EQ(box.matrix.m[3][0], 2.0f);
  EXPECT_EQ(box.matrix.m[3][1], 4.0f);
  EXPECT_EQ(box.matrix.m[3][2], 7.0f);
  // The matrix is not scaled: the extents travel apart from it, in the size arguments.
  EXPECT_EQ(box.matrix.m[0][0], 1.0f);
  EXPECT_EQ(box.size[0], 2.0f);
  EXPECT_EQ(box.size[1], 4.0f);
  EXPECT_EQ(box.size[2], 8.0f);
  EXPECT_EQ(std::vector<std::uint32_t>(box.states, box.states + 4), (std::vector<std::uint32_t>{2, 3, 7, 0}));
  EXPECT_EQ(box.colour.value, 0x80FF0000u);
}

}  // namespace
