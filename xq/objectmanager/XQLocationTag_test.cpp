/*
 * Builds a set of two tags in memory, fills a tag from the second and checks its fields and
 * matrix.
 */
#include "xq/objectmanager/XQLocationTag.h"

#include <gtest/gtest.h>

#include "tests/support/SetImageBuilder.h"
#include "xq/maths/XQEuler.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

TEST(XQLocationTagTest, FilledFromTheRecordAndTurnedIntoATransform) {
  SetImageBuilder b;
  b.tags = {{"LOCT_a"}, {"LOCT_door", 1, 2, 3, 0.5f, 0.25f, 0.125f}};
  XQSetImage image;
  ASSERT_EQ(image.Load(b.Build()), nullptr);
  XQLocationTag tag;
  // Index 1 rather than 0, so reading the wrong record would show.
  tag.Set(image, 1);
  EXPECT_EQ(tag.m_record, 1);
  EXPECT_EQ(tag.m_name, "LOCT_door");
  EXPECT_FLOAT_EQ(tag.m_position.y, 2.0f);
  const XQMatrix4 transform = tag.GetTransform();
  EXPECT_FLOAT_EQ(transform.pos.z, 3.0f);
  // Angles are recovered from the matrix, hence the small tolerance.
  const XQEuler angles(transform, true);
  EXPECT_NEAR(angles.m_pan, 0.5f, 1e-6f);
  EXPECT_NEAR(angles.m_tilt, 0.25f, 1e-6f);
  EXPECT_NEAR(angles.m_roll, 0.125f, 1e-6f);
}

}  // namespace
