/*
 * Checks the quaternion's defaults, its saved layout, its extraction from a matrix and its
 * interpolation. The save test writes a record, reads the raw floats back by byte offset, then
 * loads the record into a fresh object. The rotation test compares against half-angle values,
 * allowing for q and -q being the same turn.
 */
#include "xq/maths/XQQuat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/QyQuaternion.h"
#include "tests/support/SavedRecords.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

TEST(XQQuatTest, DefaultIsIdentityAndListStoresVectorThenScalar) {
  const XQQuat identity;
  EXPECT_EQ(identity.v.x, 0.0f);
  EXPECT_EQ(identity.v.z, 0.0f);
  EXPECT_EQ(identity.s, 1.0f);

  // Four different values, so that a swapped or misplaced component shows up in the offsets below.
  XQQuat quat(XQVector3(1.5f, -2.0f, 3.25f), 0.5f);
  EXPECT_EQ(XQQuat::GetSaveItems().TotalBytes(), 16u);
  XQSaveGame save(1);
  const std::uint32_t number = Save(save, XQQuat::GetSaveItems(), &quat, "QUAT____");
  const XQSaveGameImage image(save);
  const Bytes data = Data(image, number);
  ASSERT_EQ(data.size(), 16u);
  EXPECT_EQ(FloatAt(data, 0), 1.5f);
  EXPECT_EQ(FloatAt(data, 4), -2.0f);
  EXPECT_EQ(FloatAt(data, 8), 3.25f);
  EXPECT_EQ(FloatAt(data, 12), 0.5f);

  // Starts as the identity, so the values checked below must come from the record.
  XQQuat loaded;
  ASSERT_EQ(Load(image, XQQuat::GetSaveItems(), &loaded, "QUAT____", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.v.y, -2.0f);
  EXPECT_EQ(loaded.s, 0.5f);
}

TEST(XQQuatTest, FromMatrixAndSlerpAlongTheShorterArc) {
  // The matrix of a quarter turn about z gives that quarter turn back, and
  // about x a half turn gives the scalar 0 (either sign is the same turn).
  const float half = std::sqrt(0.5f);
  const XQQuat quarter = XQQuat::FromMatrix(XQMatrix4(QyQuaternion(0.0f, 0.0f, half, half)));
  // Extraction may return either sign; making the scalar positive first lets one expected value
  // serve both.
  const float sign = quarter.s < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(sign * quarter.v.z, half, 1e-5f);
  EXPECT_NEAR(sign * quarter.s, half, 1e-5f);
  EXPECT_NEAR(quarter.v.x, 0.0f, 1e-6f);
  const XQQuat flip = XQQuat::FromMatrix(XQMatrix4(QyQuaternion(1.0f, 0.0f, 0.0f, 0.0f)));
  // The scalar is about 0 here and its sign tells nothing, so the magnitude of x is compared
  // instead.
  EXPECT_NEAR(std::fabs(flip.v.x), 1.0f, 1e-5f);
  EXPECT_NEAR(flip.s, 0.0f, 1e-5f);

  const XQQuat identity;
  const XQQuat mid = XQQuat::Slerp(identity, XQQuat(XQVector3(0, 0, half), half), 0.5f);
  // A quarter turn has the half angle pi/4; halfway from the identity that is pi/8, giving z =
  // 0.3827 and s = 0.9239.
  EXPECT_NEAR(mid.v.z, std::sin(static_cast<float>(M_PI / 8)), 1e-5f);
  EXPECT_NEAR(mid.s, std::cos(static_cast<float>(M_PI / 8)), 1e-5f);
  // The negated target is the same rotation: the blend takes the short way.
  const XQQuat viaNegated = XQQuat::Slerp(identity, XQQuat(XQVector3(0, 0, -half), -half), 0.5f);
  // The dot product with the identity is -0.7071, so Slerp flips the target back to (0, 0, half,
  // half) and the result matches mid.
  EXPECT_NEAR(viaNegated.v.z, mid.v.z, 1e-5f);
  EXPECT_NEAR(viaNegated.s, mid.s, 1e-5f);
  const XQQuat end = XQQuat::Slerp(identity, XQQuat(XQVector3(0, 0, half), half), 1.0f);
  EXPECT_NEAR(end.v.z, half, 1e-5f);
}

}  // namespace
