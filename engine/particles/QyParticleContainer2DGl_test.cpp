// 2D particles drawn on OpenGL (llvmpipe in CI) through the window and
// camera: the quad lies flat in the type's XY plane whatever the camera does.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/particles/QyDef2DParticleNode.h"
#include "engine/particles/QyParticleContainer2D.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySg2DParticleNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

using QyParticleContainer2DGlTest = ParticleGlWorld;

TEST_F(QyParticleContainer2DGlTest, TheFlatQuadStaysInItsPlaneWhenTheCameraMoves) {
  Prototype<QyParticleContainer2D>(QyParticleContainer2D::Get2DIndex());
  BuildType(new QyDef2DParticleNode, new QySg2DParticleNode, QyParticleContainer2D::Get2DIndex());
  Add(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 0xFF800000u);
  DrawFrame();
  EXPECT_GT(At(QyVector3(0.8f, 0.8f, 0.0f), kRedChannel), 100) << "the quad faces the camera along z";
  EXPECT_LT(At(QyVector3(1.3f, 0.0f, 0.0f), kRedChannel), 20);

  // The camera moved aside and turned to look at the origin from 45 degrees:
  // the quad keeps its world corners (a camera-facing quad would turn with
  // the camera and cover the points beyond them).
  QyMatrix44* placed = world->camera->GetLocalMatrixForWrite();
  const float c = 0.70710678f;
  *placed = QyMatrix44();
  placed->m[0][0] = c;
  placed->m[0][2] = c;
  placed->m[2][0] = -c;
  placed->m[2][2] = c;
  placed->m[3][0] = 10.0f * c;
  placed->m[3][2] = -10.0f * c;
  world->camera->UpdateWorldMatrix();
  world->camera->Update();
  DrawFrame();
  EXPECT_GT(At(QyVector3(0.8f, 0.8f, 0.0f), kRedChannel), 100) << "a corner stays where it was";
  EXPECT_GT(At(QyVector3(-0.8f, -0.8f, 0.0f), kRedChannel), 100);
  EXPECT_LT(At(QyVector3(1.3f, 0.0f, 0.0f), kRedChannel), 20) << "nothing beyond the side";
  // 0.85 along the camera's side axis: inside a camera-facing quad of half
  // size 1, beyond the flat quad's edge as seen from here.
  EXPECT_LT(At(QyVector3(0.6f, 0.0f, 0.6f), kRedChannel), 20) << "no camera-facing turn";
}

}  // namespace
