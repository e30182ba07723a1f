/*
 * Checks that the 2D pool draws a flat quad that follows its type and ignores the camera, and that
 * hidden or finished particles are left out. The helper spawns one particle, replaces its
 * position, size, angle and texture rectangle with known values, and stores the scene in `made`;
 * the pool and the drawing helper depend on that, so it comes first in each test. The expected
 * vertices are then worked out from these values.
 */
#include "engine/particles/QyParticleContainer2D.h"

#include <gtest/gtest.h>

#include "engine/particles/QyDef2DParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyParticleTestHelpers.h"
#include "engine/particles/QySg2DParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyParticleContainer2DTest : public ParticleWorld {
 protected:
  QySgBasicParticle& Spawned() {
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      auto* type = new QyDef2DParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      type->m_uiRenderLockAxis = 3;  // not read
    });
    made->Emitter()->Spawn(1);
    EXPECT_EQ(Pool()->GetCount(), 1u);
    QySgBasicParticle& p = *Pool()->GetLive(0);
    p.m_vPosition = QyVector3(1.0f, 2.0f, 3.0f);
    // Three different sizes, so that swapped components would show; the 9 must not turn up in any
    // vertex, as the quad has no depth.
    p.m_vSize = QyVector3(2.0f, 3.0f, 9.0f);
    p.m_fAngle = 0.0f;
    const float rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i) p.m_afTexRect[i] = rect[i];
    return p;
  }
  QyParticleContainer2D* Pool() const {
    return static_cast<QyParticleContainer2D*>(made->System()->GetPool(QyParticleContainer2D::Get2DIndex()));
  }
  // Opens a window for this render alone and returns the last quad in it. It needs a particle that
  // is really drawn, which is why the test of hidden particles counts batches instead.
  DrawnQuad Drawn() {
    QyPrimManager::Find()->BeginWindow();
    Pool()->Render();
    return LastDrawnQuad();
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* made = nullptr;
};

TEST_F(QyParticleContainer2DTest, AFlatQuadInTheTypesXYPlaneOnLayer9) {
  QySgBasicParticle& p = Spawned();
  EXPECT_EQ(p.m_pOwner, made->Type());
  DrawnQuad quad = Drawn();
  const QyVector3 m(1.0f, 2.0f, 3.0f);
  // With R = (2, 0, 0) and U = (0, 3, 0) the vertices are m + R + U, m - R + U, m + R - U and m -
  // R - U. The sizes are thus half extents: the quad is 4 wide and 6 high.
  ExpectVertexNear(quad.position[0], m + QyVector3(2.0f, 3.0f, 0.0f), "angle 0", 0);
  ExpectVertexNear(quad.position[1], m + QyVector3(-2.0f, 3.0f, 0.0f), "angle 0", 1);
  ExpectVertexNear(quad.position[2], m + QyVector3(2.0f, -3.0f, 0.0f), "angle 0", 2);
  ExpectVertexNear(quad.position[3], m - QyVector3(2.0f, 3.0f, 0.0f), "angle 0", 3);
  EXPECT_EQ(quad.layer, 9u);
  // Vertex 0 takes entries 0 and 3 of the rectangle, the opposite vertex 3 takes entries 2 and 1.
  EXPECT_EQ(quad.uv[0][0], 0.1f);
  EXPECT_EQ(quad.uv[0][1], 0.4f);
  EXPECT_EQ(quad.uv[3][0], 0.3f);
  EXPECT_EQ(quad.uv[3][1], 0.2f);
  // A quarter turn: R = 2 (0, -1, 0), U = 3 (1, 0, 0).
  p.m_fAngle = 1.5707964f;
  quad = Drawn();
  // R + U is (3, -2, 0), which puts vertex 0 at (4, 0, 3).
  ExpectVertexNear(quad.position[0], m + QyVector3(3.0f, -2.0f, 0.0f), "quarter turn", 0);
  ExpectVertexNear(quad.position[3], m - QyVector3(3.0f, -2.0f, 0.0f), "quarter turn", 3);
}

TEST_F(QyParticleContainer2DTest, TheTypesTranslationMovesTheQuadAndACameraMoveDoesNot) {
  Spawned();
  const DrawnQuad before = Drawn();
  QySgCameraNode* camera = QyCameraManager::Find()->GetActiveCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetWorldMatrixForWrite(), nullptr);
  *camera->GetWorldMatrixForWrite() = Translation(5.0f, -7.0f, 11.0f);
  // The camera has moved along all three axes, so a quad placed relative to it would differ from
  // the first one.
  const DrawnQuad moved = Drawn();
  for (int i = 0; i < 4; ++i) ExpectVertexNear(moved.position[i], before.position[i], "camera moved", i);
  QyMatrix44* local = made->Type()->GetLocalMatrixForWrite();
  ASSERT_NE(local, nullptr);
  *local = Translation(10.0f, 0.0f, 0.0f);
  // The offset is expected unchanged in each vertex, so the particle's position is taken in the
  // space of its type.
  const DrawnQuad shifted = Drawn();
  for (int i = 0; i < 4; ++i) {
    ExpectVertexNear(shifted.position[i], before.position[i] + QyVector3(10.0f, 0.0f, 0.0f), "type moved", i);
  }
}

TEST_F(QyParticleContainer2DTest, HiddenOrRemovedParticlesWriteNothingAndColoursClamp) {
  QySgBasicParticle& p = Spawned();
  p.m_uiColour = 0x80FF8080u;
  // The factor 2 meets the byte that is already 255; unclamped, 510 would not fit its eight bits.
  made->Type()->SetColourMul(QyfRGBA(2.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(Drawn().colour, 0x80FF8080u);  // 255 x 2 clamps; 128 x 1 stays
  QyPrimManager* prims = QyPrimManager::Find();
  // Pass 0 is an alive particle with its draw flag off, pass 1 a flagged one in the remove state,
  // so each condition is tested by itself. The remove state left by pass 1 is what the update
  // further down acts on.
  for (int hidden = 0; hidden < 2; ++hidden) {
    p.SetDrawFlag(hidden != 0);
    p.SetState(hidden != 0 ? QY_PARTICLE_REMOVE : QY_PARTICLE_ALIVE);
    prims->BeginWindow();
    Pool()->Render();
    EXPECT_EQ(prims->GetOpenBatchCount(), 0u) << hidden;
  }
  // The update is the basic pool's: the removed particle leaves.
  QyWindowManagerBase::SetFrameDelta(0.1f);
  Pool()->UpdateAll(made->System());
  EXPECT_EQ(Pool()->GetCount(), 0u);
  EXPECT_EQ(made->Type()->GetLiveCount(), 0);
  made->Type()->DebugRender();  // no marker, no crash
}

}  // namespace
