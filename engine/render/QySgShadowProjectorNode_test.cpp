/*
 * Checks the projector's Render through its results: the camera's lens and placement, single
 * projection elements, texture coordinates of known points and which small boxes the view volume
 * accepts. Each test places a projector, sets its light, renders it and compares. The cases cover
 * a point light, a directional light, a node made from a stored shadow header, and a world matrix
 * with no forward axis.
 */
#include "engine/render/QySgShadowProjectorNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/QyBounds.h"
#include "engine/render/QyDefShadowHeader.h"
#include "engine/render/QyDefShadowProjectorNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// A projector at `at` looking along `direction`, placed as the shadow
// manager places its pool.
void Place(QySgShadowProjectorNode& projector, const QyVector3& direction, const QyVector3& at) {
  QyMatrix44 placed;
  placed.LookAt(direction, at);
  *projector.GetLocalMatrixForWrite() = placed;
  *projector.GetWorldMatrixForWrite() = placed;
}

// Texture coordinates of a world point through the texture matrix.
QyVector3 TexturePoint(const QySgShadowProjectorNode& projector, const QyVector3& point) {
  // The divisor is z, not w, because the texture bias adds its half through the z row. Only points
  // in front of the projector give meaningful coordinates, as z must not be 0.
  const QyVector4 t = QyVector4::Transform(QyVector4::FromPoint(point), projector.GetTextureMatrix());
  return QyVector3(t.x / t.z, t.y / t.z, t.z);
}

bool Sees(const QySgShadowProjectorNode& projector, const QyVector3& centre) {
  // A box 0.2 wide stands in for the point, so points used with this helper should lie clearly
  // inside or outside the view volume, not within 0.1 of a side.
  QyBounds box;
  box.SetFromPoints(centre - QyVector3(0.1f, 0.1f, 0.1f), centre + QyVector3(0.1f, 0.1f, 0.1f));
  return box.IsInFrustum(projector.GetCamera()->GetFrustum()) != 0;
}

TEST(QySgShadowProjectorNodeTest, APointLightProjectorLooksDownWithNinetyDegreesFromNearToFiveHundred) {
  QyNodePtr made(new QySgShadowProjectorNode);
  auto& projector = static_cast<QySgShadowProjectorNode&>(*made);
  // The light's position differs from the placement below on purpose: the results have to follow
  // the world matrix, not the light vector.
  projector.SetLight(QY_LIGHTTYPE_POINT, QyVector4(2.0f, 9.0f, 3.0f, 0.0f));
  Place(projector, QyVector3(0.0f, -1.0f, 0.0f), QyVector3(2.0f, 5.0f, 3.0f));
  projector.Render();

  const QySgCameraNode& camera = *projector.GetCamera();
  EXPECT_FLOAT_EQ(camera.GetHorizFov(), 90.0f);
  EXPECT_FLOAT_EQ(camera.GetVertFov(), 90.0f);
  EXPECT_FLOAT_EQ(camera.GetNearZ(), 0.01f);
  const QyMatrix44& p = projector.GetProjection();
  // The scale is 1 / tan(half the field of view), and half of 90 degrees is 45, whose tangent is
  // 1.
  EXPECT_NEAR(p.m[0][0], 1.0f, 1e-6f);
  EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
  // These two elements map depth: a point at 0.01 comes out as 0 and one at 500 comes out with z
  // equal to w.
  EXPECT_FLOAT_EQ(p.m[2][2], 500.0f / (500.0f - 0.01f));
  EXPECT_FLOAT_EQ(p.m[3][2], -0.01f * 500.0f / (500.0f - 0.01f));
  EXPECT_EQ(p.m[2][3], 1.0f);
  // The camera stands at the projector with the node's matrices.
  const QyMatrix44& world = camera.GetWorldMatrix();
  EXPECT_NEAR(world.m[3][0], 2.0f, 1e-5f);
  EXPECT_NEAR(world.m[3][1], 5.0f, 1e-5f);
  EXPECT_NEAR(world.m[3][2], 3.0f, 1e-5f);
  // Exact equality is meant here, since the camera is given the very matrix the projector keeps.
  EXPECT_EQ(camera.GetViewProjectionMatrix().m[3][2], projector.GetViewProjection().m[3][2]);
  const QyMatrix44 vp = QyMatrix44::Multiply(projector.GetView(), projector.GetProjection());
  EXPECT_EQ(projector.GetViewProjection().m[1][2], vp.m[1][2]);

  // The point below lands in the middle of the texture; the bias keeps
  // depth as it is.
  const QyVector3 below = TexturePoint(projector, QyVector3(2.0f, 0.0f, 3.0f));
  EXPECT_NEAR(below.x, 0.5f, 1e-5f);
  EXPECT_NEAR(below.y, 0.5f, 1e-5f);
  // Its view volume: what lies below within 45 degrees, nothing above.
  EXPECT_TRUE(Sees(projector, QyVector3(2.0f, 0.0f, 3.0f)));
  // At 5 units below the projector the view reaches 5 units to each side, and this box is only 3
  // units off the axis.
  EXPECT_TRUE(Sees(projector, QyVector3(5.0f, 0.0f, 3.0f)));
  // Here the box is 7 units to the side but only 1 unit below, far outside the 45 degrees.
  EXPECT_FALSE(Sees(projector, QyVector3(9.0f, 4.0f, 3.0f)));
  // Two units above the projector, so behind its near plane.
  EXPECT_FALSE(Sees(projector, QyVector3(2.0f, 7.0f, 3.0f)));
}

TEST(QySgShadowProjectorNodeTest, ADirectionalProjectorNarrowsToTwentyTwoDegrees) {
  QyNodePtr made(new QySgShadowProjectorNode);
  auto& projector = static_cast<QySgShadowProjectorNode&>(*made);
  projector.SetLight(QY_LIGHTTYPE_DIRECTIONAL, QyVector4(0.0f, -0.8f, 0.6f, 0.0f));
  Place(projector, QyVector3(0.0f, -0.8f, 0.6f), QyVector3(0.0f, 40.0f, -30.0f));
  projector.Render();
  EXPECT_NEAR(projector.GetCamera()->GetHorizFov(), 22.0f, 1e-4f);
  EXPECT_NEAR(projector.GetCamera()->GetVertFov(), 22.0f, 1e-4f);
  // Half of 22 degrees is 11, and 1 / tan(11 degrees) is about 5.14, much narrower than the scale
  // of 1 for a point light.
  EXPECT_NEAR(projector.GetProjection().m[0][0], 1.0f / std::tan(0.3839724f / 2.0f), 1e-4f);
  // 50 units along the light from its position lies the caster: the middle.
  const QyVector3 target = TexturePoint(projector, QyVector3(0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(target.x, 0.5f, 1e-4f);
  EXPECT_NEAR(target.y, 0.5f, 1e-4f);
  EXPECT_TRUE(Sees(projector, QyVector3(0.0f, 0.0f, 0.0f)));
  // At 50 units the half width is 50 * tan(11 degrees), about 9.7, so 15 units to the side lies
  // outside.
  EXPECT_FALSE(Sees(projector, QyVector3(15.0f, 0.0f, 0.0f)));
}

TEST(QySgShadowProjectorNodeTest, ANodeOfAShadowHeaderTakesTheHeadersViewButKeepsItsFarPlane) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QSHH"), "Set|shadow");
  chunk.instanceSize = 240;
  std::vector<std::uint8_t>& f = chunk.fields;
  // The field bytes start at offset 88 of the stored record, so record offsets are turned into
  // indices here: 92 becomes 4.
  const auto at = [](std::uint32_t offset) { return offset - 88; };
  // Every fifth of the sixteen floats is 1, which writes an identity matrix. Element 13 is then
  // row 3, column 1.
  for (int i = 0; i < 16; ++i) PutF32(f, at(92 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, at(92 + 4 * 13), 7.0f);  // translation y
  PutF32(f, at(160), 60.0f);
  PutF32(f, at(164), 40.0f);
  PutF32(f, at(168), 0.5f);
  // Differs from the projector's own 500 so that the last check can tell which far plane was used.
  PutF32(f, at(172), 900.0f);
  PutU32(f, at(176), 3);
  PutF32(f, at(208), -1.0f);
  PutF32(f, at(212), -1.0f);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefShadowHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  QyNodePtr definitionHold(header.GetDefinition());
  auto* definition = dynamic_cast<QyDefShadowProjectorNode*>(definitionHold.Get());
  ASSERT_NE(definition, nullptr);
  EXPECT_STREQ(definition->GetName(), "Set|shadow");
  EXPECT_EQ(definition->GetMatrix().m[3][1], 7.0f);
  EXPECT_EQ(definition->GetRenderBlock().m_iId, 3);
  EXPECT_EQ(definition->GetFarPlane(), 900.0f);

  QyNodePtr made;
  definition->CreateInstance(made, 0, nullptr, nullptr);
  auto* projector = dynamic_cast<QySgShadowProjectorNode*>(made.Get());
  ASSERT_NE(projector, nullptr);
  // A directional light would give 22 degrees by itself, so the 60 and 40 checked below can only
  // come from the definition.
  projector->SetLight(QY_LIGHTTYPE_DIRECTIONAL, QyVector4(0.0f, -1.0f, 0.0f, 0.0f));
  Place(*projector, QyVector3(0.0f, -1.0f, 0.0f), QyVector3(0.0f, 7.0f, 0.0f));
  projector->Render();
  EXPECT_NEAR(projector->GetCamera()->GetHorizFov(), 60.0f, 1e-4f);
  EXPECT_NEAR(projector->GetCamera()->GetVertFov(), 40.0f, 1e-4f);
  EXPECT_EQ(projector->GetCamera()->GetNearZ(), 0.5f);
  // Half of 60 degrees in radians; the next line uses half of 40 degrees. Different angles show
  // that the two axes are not mixed up.
  EXPECT_NEAR(projector->GetProjection().m[0][0], 1.0f / std::tan(0.5235988f), 1e-4f);
  EXPECT_NEAR(projector->GetProjection().m[1][1], 1.0f / std::tan(0.3490659f), 1e-4f);
  // 500 / (500 - 0.5): the near plane is the definition's, but the far plane stays the
  // projector's. The stored 900 would give 900 / 899.5.
  EXPECT_FLOAT_EQ(projector->GetProjection().m[2][2], 500.0f / 499.5f);
  projector->Detach();
  definition->Detach();
}

TEST(QySgShadowProjectorNodeTest, AMatrixWithoutAForwardAxisGivesNoNaN) {
  QyNodePtr made(new QySgShadowProjectorNode);
  auto& projector = static_cast<QySgShadowProjectorNode&>(*made);
  QyMatrix44 flat;
  // With a zero third row, the eye and the point looked at coincide, so there is no view direction
  // to normalise.
  flat.m[2][0] = flat.m[2][1] = flat.m[2][2] = 0.0f;  // a directional light of length 0
  *projector.GetWorldMatrixForWrite() = flat;
  projector.SetLight(QY_LIGHTTYPE_DIRECTIONAL, QyVector4());
  projector.Render();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(std::isnan(projector.GetTextureMatrix().m[r][c]));
  }
}

}  // namespace
