// Basic particles drawn on OpenGL (llvmpipe in CI) through the window and
// camera: a spun quad turns its corners, "Motion Blur Approx" stretches the
// quad along the velocity, and particles a plane collision stopped all lie
// on the plane's side.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleCollPlaneNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QyShapePlane.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleGlWorld.h"

namespace {

using QyParticleContainerBasicGlTest = ParticleGlWorld;

// The cast is unchecked, so it holds only for records that come from a pool of QySgBasicParticle,
// as those of the type built in these tests do.
QySgBasicParticle& Basic(QySgStaticParticle& record) {
  return static_cast<QySgBasicParticle&>(record);
}

TEST_F(QyParticleContainerBasicGlTest, ASpunQuadTurnsItsCorners) {
  Build(true);
  QySgBasicParticle& p = Basic(Add(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 0xFF800000u));
  // With half axes of length 1 the unspun quad spans -1 to 1 on x and y, so (0.85, 0.85) lies
  // inside it and x = 1.25 outside.
  p.m_fAngle = 0.0f;
  DrawFrame();
  EXPECT_GT(At(QyVector3(0.85f, 0.85f, 0.0f), kRedChannel), 100) << "unspun: the corner is drawn";
  EXPECT_LT(At(QyVector3(1.25f, 0.0f, 0.0f), kRedChannel), 20) << "unspun: beyond the side";
  // The corners lie at distance 1.414 from the centre and now point along the axes, so x = 1.25 is
  // covered. The point (0.85, 0.85) is 1.2 from the centre along the diagonal, where the side is
  // only 1 away.
  p.m_fAngle = QY_PARTICLE_PI / 4.0f;
  DrawFrame();
  EXPECT_LT(At(QyVector3(0.85f, 0.85f, 0.0f), kRedChannel), 20) << "turned by 45 degrees: the corner is gone";
  EXPECT_GT(At(QyVector3(1.25f, 0.0f, 0.0f), kRedChannel), 100) << "a corner now points along x";
}

TEST_F(QyParticleContainerBasicGlTest, MotionBlurStretchesTheQuadAlongItsVelocity) {
  Build(true);
  TypeDef()->m_uiRenderLockAxis = 6;
  QySgBasicParticle& p = Basic(Add(QyVector3(0.0f, 0.0f, 0.0f), 1.0f, 0xFF800000u));
  // Size y scales the stretch and size x is the half width. The half length of 3 covers the
  // samples at x = 2.5 and -2.5, and a half width of 0.25 leaves y = 0.5 uncovered.
  p.m_vSize = QyVector3(0.25f, 1.0f, 0.25f);
  p.m_vVelocity = QyVector3(3.0f, 0.0f, 0.0f);  // across the line of sight: L = 3 x 1
  DrawFrame();
  EXPECT_GT(At(QyVector3(2.5f, 0.0f, 0.0f), kRedChannel), 100) << "stretched along the motion";
  EXPECT_GT(At(QyVector3(-2.5f, 0.0f, 0.0f), kRedChannel), 100);
  EXPECT_LT(At(QyVector3(0.0f, 0.5f, 0.0f), kRedChannel), 20) << "size x across it";
  // At rest the quad degenerates: nothing shows.
  p.m_vVelocity = QyVector3();
  DrawFrame();
  EXPECT_LT(At(QyVector3(0.0f, 0.0f, 0.0f), kRedChannel), 20);
}

TEST_F(QyParticleContainerBasicGlTest, ParticlesStoppedByAPlaneStayOnItsSide) {
  Build(true);
  // A stop-motion plane at y = -1 facing up, local to the system.
  QyNodePtr definition(new QyDefParticleCollPlaneNode);
  auto* planeDef = static_cast<QyDefParticleCollPlaneNode*>(definition.Get());
  planeDef->m_uiType = QyDefParticleCollBase::STOP_MOTION;
  QyNodePtr node(new QySgParticleCollPlaneNode);
  auto* plane = static_cast<QySgParticleCollPlaneNode*>(node.Get());
  plane->SetDefinition(planeDef);
  plane->SetBaseFlags(plane->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  QyMatrix44* local = plane->GetLocalMatrixForWrite();
  *local = QyMatrix44();
  // Each row is one axis of the plane and row 3 its position. Y and Z are changed together so that
  // the basis stays right-handed: X cross (0, 0, -1) gives (0, 1, 0).
  local->m[1][1] = 0.0f;  // Z = +y, Y = -z
  local->m[1][2] = -1.0f;
  local->m[2][1] = 1.0f;
  local->m[2][2] = 0.0f;
  local->m[3][1] = -1.0f;
  // Comes after the last write to the local matrix, since the world matrix is derived from it.
  plane->UpdateWorldMatrix();
  plane->SetShape(std::make_unique<QyShapePlane>());
  plane->SetOwnerSystem(System());
  plane->Update();
  System()->GetLocalCollisions().Add(plane);
  for (int i = 0; i < 5; ++i) {
    QySgBasicParticle& p =
        Basic(Add(QyVector3(-2.0f + static_cast<float>(i), 2.0f, 0.0f), 0.2f, 0xFF800000u));
    p.m_vVelocity = QyVector3(0.0f, -1.0f - static_cast<float>(i), 0.0f);
  }
  QyWindowManagerBase::SetFrameDelta(0.1f);
  // The slowest particle falls at 1 unit per second, so 40 steps of 0.1 would carry it 4 units,
  // past the plane 3 units below its start. The fastest moves 0.5 in a step.
  for (int step = 0; step < 40; ++step) System()->Update();
  // The frame delta is static state shared by everything that runs in a frame, so it goes back to
  // zero before the drawing.
  QyWindowManagerBase::SetFrameDelta(0.0f);
  auto* pool = static_cast<QyParticleContainerBasic*>(Pool());
  ASSERT_EQ(pool->GetCount(), 5u);
  for (std::uint32_t i = 0; i < pool->GetCount(); ++i) {
    EXPECT_NEAR(pool->GetLive(i)->m_vPosition.y, -1.0f, 1e-5f) << i;
    EXPECT_EQ(pool->GetLive(i)->m_vVelocity.y, 0.0f) << i;
  }
  DrawFrame();
  // The third particle has x = 0 and half size 0.2, so at rest it covers y from -1.2 to -0.8,
  // clear of the sample at -1.5.
  EXPECT_GT(At(QyVector3(0.0f, -1.0f, 0.0f), kRedChannel), 100) << "resting on the plane";
  EXPECT_LT(At(QyVector3(0.0f, -1.5f, 0.0f), kRedChannel), 20) << "nothing below it";
  EXPECT_LT(At(QyVector3(0.0f, 2.0f, 0.0f), kRedChannel), 20) << "nothing left where they started";
  // Empties the system's list while the local pointer still holds the plane.
  System()->GetLocalCollisions().ReleaseAll();
}

}  // namespace
