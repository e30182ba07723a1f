/*
 * Checks the 2D tracer pool on a single particle whose path is laid by hand. The helper spawns it
 * through a built scene, overwrites its position and history, and leaves the scene in `made`, from
 * which the pool is fetched; it must therefore run before the pool is asked for. The tests then
 * render into a new window and read the recorded ribbon back, or step the pool and look at the
 * history.
 */
#include "engine/particles/QyParticleContainer2DTracer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/QyDef2DTracerParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QySg2DTracerParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleRibbons.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyParticleContainer2DTracerTest : public ParticleWorld {
 protected:
  // One 2D tracer particle of a type changed by `configure`, moving up x
  // through history points one unit apart.
  template <class Configure>
  QySg2DTracerParticle& Spawned(Configure&& configure) {
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      auto* type = new QyDef2DTracerParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      // Equal bounds leave no spread in the life a particle is given.
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      configure(*type);
    });
    made->Emitter()->Spawn(1);
    EXPECT_EQ(Pool()->GetCount(), 1u);
    QySg2DTracerParticle& p = *Pool()->GetLive(0);
    // Written over what the spawn set, so the expected vertices can be worked out by hand: the
    // head at x = 5, the history at 4, 3, 2, 1 and 0.
    p.m_vPosition = QyVector3(5.0f, 0.0f, 0.0f);
    for (int i = 0; i < 5; ++i) p.m_avHistory[i] = QyVector3(static_cast<float>(4 - i), 0.0f, 0.0f);
    p.m_vSize = QyVector3(0.5f, 0.5f, 0.5f);
    return p;
  }
  QyParticleContainer2DTracer* Pool() const {
    return static_cast<QyParticleContainer2DTracer*>(
        made->System()->GetPool(QyParticleContainer2DTracer::Get2DTracerIndex()));
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* made = nullptr;
};

TEST_F(QyParticleContainer2DTracerTest, TheRibbonLiesInTheXYPlaneOnTheGuiLayer) {
  QySg2DTracerParticle& p = Spawned([](QyDef2DTracerParticleNode& d) { d.m_uiTracerTaper = 1; });
  EXPECT_EQ(p.m_pOwner, made->Type());
  QyPrimManager::Find()->BeginWindow();
  Pool()->Render();
  const std::vector<ParticleRibbon> ribbons = RecordedRibbons();
  ASSERT_EQ(ribbons.size(), 1u);
  EXPECT_EQ(ribbons[0].layer, 9u);
  // Back along -x the side is (d.y, -d.x, 0) = (0, 1, 0): the minus vertex
  // below, the plus one above.
  const float x[8] = {5.5f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f, -0.5f};
  // Share of the half width 0.5 left at each cross-section: full at the head, an eighth less at
  // each history point, nothing at the tail end. Section 2 (x = 4) thus runs from y = -0.4375 to
  // 0.4375. The first and last sections lie 0.5 beyond the head and the oldest point.
  const float k[8] = {1, 1, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0};
  // Each cross-section has two vertices, the minus side at 2c and the plus side at 2c + 1.
  for (int c = 0; c < 8; ++c) {
    EXPECT_NEAR(ribbons[0].position[2 * c].x, x[c], 1e-5f) << c;
    EXPECT_NEAR(ribbons[0].position[2 * c].y, -0.5f * k[c], 1e-5f) << c;
    EXPECT_NEAR(ribbons[0].position[2 * c + 1].y, 0.5f * k[c], 1e-5f) << c;
    EXPECT_EQ(ribbons[0].position[2 * c].z, 0.0f) << c;
  }
  // Motion along z alone has no side in the plane.
  for (int i = 0; i < 5; ++i) p.m_avHistory[i] = QyVector3(5.0f, 0.0f, static_cast<float>(-1 - i));
  // The second render gets a window of its own, so the single ribbon expected below is the one
  // from the new history.
  QyPrimManager::Find()->BeginWindow();
  Pool()->Render();
  const std::vector<ParticleRibbon> flat = RecordedRibbons();
  ASSERT_EQ(flat.size(), 1u);
  // The direction is (0, 0, -1) or its opposite, its side (0, 0, 0), so both vertices of a section
  // fall together.
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(flat[0].position[2 * c].x, flat[0].position[2 * c + 1].x) << c;
    EXPECT_EQ(flat[0].position[2 * c].y, flat[0].position[2 * c + 1].y) << c;
  }
}

TEST_F(QyParticleContainer2DTracerTest, TheFixedVTableForEachModeWithFlips) {
  struct Case {
    const char* what;
    std::uint32_t mode, flips;
    float u0, u1;
    float v[8];
  };
  // Flips 3 exchanges the two u values and turns each v into 1 - v, so a row that runs 1, 0.5, 0
  // is expected as 0, 0.5, 1. Mode 3 stands for the modes beyond 1, which share the second row.
  const Case cases[] = {
      {"mode 0", 0, 0, 0.0f, 1.0f, {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f}},
      {"mode 1", 1, 0, 0.0f, 1.0f, {1.0f, 0.5f, 0.4375f, 0.375f, 0.3125f, 0.25f, 0.0625f, 0.0f}},
      {"mode 3 as 1", 3, 0, 0.0f, 1.0f, {1.0f, 0.5f, 0.4375f, 0.375f, 0.3125f, 0.25f, 0.0625f, 0.0f}},
      {"flip U and V", 0, 3, 1.0f, 0.0f, {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    // Each case builds its own scene, and `made` moves on to it, so the pool rendered below
    // belongs to this case.
    QySg2DTracerParticle& p = Spawned([&](QyDef2DTracerParticleNode& d) { d.m_uiTracerUvMode = c.mode; });
    // The particle's texture rectangle is not used.
    p.m_afTexRect[0] = 0.25f;
    // Entries 0 and 2 are the u bounds; values other than 0 and 1 would show in the expected u if
    // the rectangle were used.
    p.m_afTexRect[2] = 0.75f;
    p.SetFlips(c.flips);
    QyPrimManager::Find()->BeginWindow();
    Pool()->Render();
    const std::vector<ParticleRibbon> ribbons = RecordedRibbons();
    ASSERT_EQ(ribbons.size(), 1u) << c.what;
    for (int s = 0; s < 8; ++s) {
      EXPECT_EQ(ribbons[0].uv[2 * s][0], c.u0) << c.what;
      EXPECT_EQ(ribbons[0].uv[2 * s + 1][0], c.u1) << c.what;
      EXPECT_FLOAT_EQ(ribbons[0].uv[2 * s][1], c.v[s]) << c.what << " section " << s;
    }
  }
}

TEST_F(QyParticleContainer2DTracerTest, APointIsRecordedOnEveryUpdateWhateverTheHistStepLength) {
  // Ten is far more than the two updates below cover, so no point would be recorded if this length
  // counted.
  QySg2DTracerParticle& p = Spawned([](QyDef2DTracerParticleNode& d) { d.m_fHistStepLength = 10.0f; });
  p.m_vVelocity = QyVector3(1.0f, 0.0f, 0.0f);
  p.m_fAcceleration = 0.0f;
  // 0.01 s is longer than the pool's history step of 0.001 s, so a point is due on each update.
  QyWindowManagerBase::SetFrameDelta(0.01f);
  Pool()->UpdateAll(made->System());
  EXPECT_FLOAT_EQ(p.m_avHistory[0].x, 5.0f);  // recorded before the move
  EXPECT_FLOAT_EQ(p.m_avHistory[1].x, 4.0f);
  EXPECT_FLOAT_EQ(p.m_vPosition.x, 5.01f);
  Pool()->UpdateAll(made->System());
  // The second update records where the first one left the particle, 5 + 1 x 0.01.
  EXPECT_FLOAT_EQ(p.m_avHistory[0].x, 5.01f);
  // The type draws no debug marker.
  made->Type()->DebugRender();
}

}  // namespace
