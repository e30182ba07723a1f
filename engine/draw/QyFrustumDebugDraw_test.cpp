/*
 * Draws one camera volume and one portal-like volume into a recording debug manager, then checks
 * the batches and lines it received. Both draws share the recorder, so the second batch is at
 * index 1.
 */
#include "engine/draw/QyFrustumDebugDraw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/RecordingDebugManager.h"

namespace {

TEST(QyFrustumDebugDrawTest, CameraVolumesShowFourFacesOthersTheirHull) {
  RecordingDebugManager debug;
  QyVector3 corners[8];
  for (int plane = 0; plane < 2; ++plane) {
    // The far plane comes first, which puts the near corners at indices 4 to 7. Corner 4 is (-1,
    // -1, 1), so its unit direction has z = 1 / sqrt(3), about 577 after scaling by 1000.
    const float d = plane == 0 ? 10.0f : 1.0f;
    corners[4 * plane + 0] = QyVector3(-d, -d, d);
    corners[4 * plane + 1] = QyVector3(-d, d, d);
    corners[4 * plane + 2] = QyVector3(d, d, d);
    corners[4 * plane + 3] = QyVector3(d, -d, d);
  }
  QyFrustum camera;
  camera.SetFromCorners(corners, QyVector3(0, 0, 0));
  QyDebugDrawFrustum(camera);
  ASSERT_EQ(debug.coloured.size(), 1u);
  EXPECT_EQ(debug.coloured[0].positions.size(), 12u);
  // Vertices 0 and 3 open the first and second triangles, so this compares the colours of two
  // faces.
  EXPECT_NE(debug.coloured[0].colours[0].value, debug.coloured[0].colours[3].value);
  // 1000 out along the direction of a near corner.
  EXPECT_NEAR(debug.coloured[0].positions[1].z, 1000.0f / std::sqrt(3.0f), 0.01f);
  EXPECT_TRUE(debug.lines.empty());

  QyFrustum portal;
  portal.StartAt(QyVector3(0, 0, 0));
  for (const QyVector3& far : {QyVector3(1, 0, 5), QyVector3(0, 1, 5), QyVector3(-1, 0, 5)})
    portal.AddCorner(far);
  QyDebugDrawFrustum(portal);
  ASSERT_EQ(debug.coloured.size(), 2u);
  EXPECT_EQ(debug.coloured[1].positions.size(), 9u);  // three hull pairs
  // One line for each added corner; the camera volume contributed none.
  EXPECT_EQ(debug.lines.size(), 3u);
}

}  // namespace
