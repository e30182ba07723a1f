/*
 * Checks how tracer particles record their history and how that history becomes a ribbon. Tracers
 * builds a scene with one tracer type, after which a test spawns particles and often overwrites
 * their positions and history with simple numbers. Update tests set a frame delta and call the
 * pool's UpdateAll directly; drawing tests open a window, render, and read the strips back through
 * RecordedRibbons. The window has to be opened before each render so that only that draw's ribbons
 * are counted.
 */
#include "engine/particles/QyParticleContainerTracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleRibbons.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Compares within 1e-4, since ribbon vertices are built from normalised vectors and carry rounding
// errors. The section or vertex number in the message tells which one of a loop failed.
void ExpectTracerVertexNear(const QyVector3& a, const QyVector3& b, const char* what, int vertex) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what << " vertex " << vertex;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what << " vertex " << vertex;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what << " vertex " << vertex;
}

class QyParticleContainerTracerTest : public ParticleWorld {
 protected:
  // A scene of one tracer type, its definition changed by `configure`,
  // spawning straight up the z axis at 1 unit per second.
  template <class Configure>
  ParticleScene& Tracers(Configure&& configure) {
    return Build(EmitterKind::Generic, 0, [&](ParticleScene& made) {
      auto* type = new QyDefTracerParticleNode;
      made.typeDefs.emplace_back(type);
      made.EmitterDef()->AddChild(type);
      // Equal lower and upper bounds leave no random spread, so the distance travelled is exactly
      // the elapsed time.
      made.EmitterDef()->m_fVelMin = made.EmitterDef()->m_fVelMax = 1.0f;
      made.EmitterDef()->m_vDirMin = made.EmitterDef()->m_vDirMax = QyVector3(0.0f, 0.0f, 1.0f);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      // Runs last, so a test can override any of the values set above.
      configure(*type);
    });
  }
  static QyParticleContainerTracer* Pool(const ParticleScene& made) {
    return static_cast<QyParticleContainerTracer*>(
        made.System()->GetPool(QyParticleContainerTracer::GetTracerIndex()));
  }
  static QyDefTracerParticleNode* Def(const ParticleScene& made) {
    return static_cast<QyDefTracerParticleNode*>(made.TypeDef());
  }

  ScopedThrowingFatalReporter reporter;
};

TEST_F(QyParticleContainerTracerTest, ASpawnedTracerStartsWithItsWholeHistoryAtItsPosition) {
  ParticleScene& made = Tracers([](QyDefTracerParticleNode&) {});
  made.Emitter()->Spawn(1);
  ASSERT_EQ(Pool(made)->GetCount(), 1u);
  const QySgTracerParticle& p = *Pool(made)->GetLive(0);
  EXPECT_EQ(p.m_pOwner, made.Type());
  EXPECT_FLOAT_EQ(p.m_vVelocity.z, 1.0f);  // the basic set-up ran
  EXPECT_EQ(p.m_fHistTimer, 0.0f);
  for (const QyVector3& h : p.m_avHistory) {
    // Exact comparison is right here: the points are expected to be copies of the position, with
    // no arithmetic between.
    EXPECT_EQ(h.x, p.m_vPosition.x);
    EXPECT_EQ(h.y, p.m_vPosition.y);
    EXPECT_EQ(h.z, p.m_vPosition.z);
  }
  // A type that may not spawn takes no record.
  made.Type()->SetBaseFlags(made.Type()->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  made.Emitter()->Spawn(1);
  EXPECT_EQ(Pool(made)->GetCount(), 1u);
}

// History points are taken before the move: with a step of 0.01 s and frames
// of 0.01 s, H0 is where the particle was at the start of the frame.
TEST_F(QyParticleContainerTracerTest, HistoryIsRecordedBeforeTheMoveWhenAStepIsDue) {
  struct Case {
    const char* what;
    float step, delta;
    int frames;
    std::vector<float> expected;  // z of H0..H4
  };
  // In the last case the timer reaches 0.2 in frames 2 and 4, which start at z = 0.1 and 0.3,
  // hence H0 = 0.3 and H1 = 0.1. In the negative case six frames record 0.0 to 0.5 and the oldest,
  // 0.0, drops off the end of the five points.
  const Case cases[] = {
      {"every frame", 0.01f, 0.01f, 3, {0.02f, 0.01f, 0.0f, 0.0f, 0.0f}},
      {"step 0 records on every update", 0.0f, 0.1f, 2, {0.1f, 0.0f, 0.0f, 0.0f, 0.0f}},
      {"a negative step records on every update", -1.0f, 0.1f, 6, {0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
      {"every second frame", 0.2f, 0.1f, 4, {0.3f, 0.1f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    ParticleScene& made = Tracers([&](QyDefTracerParticleNode& d) { d.m_fHistStepLength = c.step; });
    made.Emitter()->Spawn(1);
    QySgTracerParticle& p = *Pool(made)->GetLive(0);
    // Position and history start from zero, so each expected z is simply the distance travelled
    // when that point was taken.
    p.m_vPosition = QyVector3();
    for (QyVector3& h : p.m_avHistory) h = QyVector3();
    for (int f = 0; f < c.frames; ++f) {
      QyWindowManagerBase::SetFrameDelta(c.delta);
      Pool(made)->UpdateAll(made.System());
    }
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(p.m_avHistory[i].z, c.expected[i], 1e-5f) << c.what << " H" << i;
  }
}

TEST_F(QyParticleContainerTracerTest, PauseFreezesTheHistoryAndPreRollUsesTheFixedStep) {
  ParticleScene& made = Tracers([](QyDefTracerParticleNode& d) { d.m_fHistStepLength = 0.5f; });
  made.Emitter()->Spawn(1);
  QySgTracerParticle& p = *Pool(made)->GetLive(0);
  const float z = p.m_vPosition.z;
  // An unpaused step of a full second would pass the 0.5 s history step and put the timer back to
  // 0 as well, so it is the unchanged position that shows the particle was held.
  QyWindowManagerBase::SetFrameDelta(1.0f);
  g_scenePaused = true;
  Pool(made)->UpdateAll(made.System());
  // The flag is global: left set, it would also stop the update below and those of later tests.
  g_scenePaused = false;
  EXPECT_EQ(p.m_fHistTimer, 0.0f);
  EXPECT_EQ(p.m_vPosition.z, z);
  // The system's step is what the history timer advances by.
  QyWindowManagerBase::SetFrameDelta(0.25f);
  // A quarter of a second stays below the 0.5 s history step, so the timer keeps what was added
  // instead of restarting.
  Pool(made)->UpdateAll(made.System());
  EXPECT_FLOAT_EQ(p.m_fHistTimer, made.System()->GetStep());
}

TEST_F(QyParticleContainerTracerTest, TheRibbonTapersAndRunsFromAheadOfTheParticleToBeyondItsTail) {
  for (std::uint32_t taper : {0u, 1u}) {
    ParticleScene& made = Tracers([&](QyDefTracerParticleNode& d) { d.m_uiTracerTaper = taper; });
    made.Emitter()->Spawn(1);
    QySgTracerParticle& p = *Pool(made)->GetLive(0);
    // A particle moving up x past history points one unit apart, seen from
    // the camera; all of it well in front.
    const QyVector3 eye = QyTranslationOf(QyParticleCameraMatrix());
    // Ten units along +z from the eye, so the ribbon, which runs along x, crosses the line of
    // sight.
    const QyVector3 base = eye + QyVector3(0.0f, 0.0f, 10.0f);
    p.m_vPosition = base + QyVector3(5.0f, 0.0f, 0.0f);
    // The newest point is at x = 4 and the oldest at x = 0, trailing the particle at x = 5.
    for (int i = 0; i < 5; ++i) p.m_avHistory[i] = base + QyVector3(static_cast<float>(4 - i), 0.0f, 0.0f);
    p.m_vSize = QyVector3(0.5f, 0.5f, 0.5f);
    QyPrimManager::Find()->BeginWindow();
    Pool(made)->Render();
    const std::vector<ParticleRibbon> ribbons = RecordedRibbons();
    ASSERT_EQ(ribbons.size(), 1u);
    const ParticleRibbon& r = ribbons[0];
    EXPECT_EQ(r.layer, 3u);
    // Along +x seen along +z: (B - A) x e points along -y.
    const float widths[2][8] = {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0}};
    // The size of 0.5 extends both ends: the first section is at 5 + 0.5 ahead of the particle,
    // the last at 0 - 0.5 beyond the oldest point.
    const float x[8] = {5.5f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f, -0.5f};
    for (int c = 0; c < 8; ++c) {
      // The factor scales a half width: section 2 of the tapered ribbon gets 0.5 * 0.875 = 0.4375
      // to each side, so its two vertices are 0.875 apart. The last tapered section has width 0
      // and closes to a point.
      const float half = 0.5f * widths[taper][c];
      // Sides use the particle's line of sight, so y of each pair is exact
      // only for segments across it: compare the pair's spread and centre.
      const QyVector3 centre = QyVector3::Scale(0.5f, r.position[2 * c] + r.position[2 * c + 1]);
      ExpectTracerVertexNear(centre, base + QyVector3(x[c], 0.0f, 0.0f), "centre", c);
      EXPECT_NEAR(QyVector3::Length(r.position[2 * c + 1] - r.position[2 * c]), 2.0f * half, 1e-4f)
          << "taper " << taper << " section " << c;
    }
  }
}

TEST_F(QyParticleContainerTracerTest, AtSpawnTheRibbonCollapsesOntoTheParticle) {
  ParticleScene& made = Tracers([](QyDefTracerParticleNode&) {});
  made.Emitter()->Spawn(1);
  QySgTracerParticle& p = *Pool(made)->GetLive(0);
  // With a size of 1, any leftover direction or side vector would push a vertex a full unit away.
  // The whole history equals the position here, so every segment has zero length and all sixteen
  // vertices must coincide.
  p.m_vSize = QyVector3(1.0f, 1.0f, 1.0f);
  QyPrimManager::Find()->BeginWindow();
  Pool(made)->Render();
  const std::vector<ParticleRibbon> ribbons = RecordedRibbons();
  ASSERT_EQ(ribbons.size(), 1u);
  for (int i = 0; i < 16; ++i) ExpectTracerVertexNear(ribbons[0].position[i], p.m_vPosition, "collapsed", i);
}

TEST_F(QyParticleContainerTracerTest, TextureCoordinatesFollowTheUvModeAndTheFlips) {
  struct Case {
    const char* what;
    std::uint32_t mode, flips;
    float u0, u1;
    float v[8];
  };
  // Rectangle U 0.2..0.6, V 0.0..0.8: Vm 0.4, h/16 0.05.
  const Case cases[] = {
      {"mode 0", 0, 0, 0.2f, 0.6f, {0.0f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.8f}},
      {"mode 1", 1, 0, 0.2f, 0.6f, {0.0f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.8f}},
      {"mode 7 as 1", 7, 0, 0.2f, 0.6f, {0.0f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.8f}},
      {"flip U", 0, 1, 0.8f, 0.4f, {0.0f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.8f}},
      {"flip V", 0, 2, 0.2f, 0.6f, {1.0f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.2f}},
  };
  for (const Case& c : cases) {
    // Each case runs with the setting at 0 and at 1 against the same expected values, which shows
    // that it does not affect the coordinates.
    for (std::uint32_t reverse : {0u, 1u}) {
      ParticleScene& made = Tracers([&](QyDefTracerParticleNode& d) {
        d.m_uiTracerUvMode = c.mode;
        d.m_uiReverseTracerUvs = reverse;  // read by nothing
      });
      made.Emitter()->Spawn(1);
      QySgTracerParticle& p = *Pool(made)->GetLive(0);
      const float rect[4] = {0.2f, 0.0f, 0.6f, 0.8f};
      // Rectangle order is U0, V0, U1, V1. A flip replaces a coordinate with 1 minus itself: U 0.2
      // and 0.6 become 0.8 and 0.4.
      for (int i = 0; i < 4; ++i) p.m_afTexRect[i] = rect[i];
      p.SetFlips(c.flips);
      QyPrimManager::Find()->BeginWindow();
      Pool(made)->Render();
      const std::vector<ParticleRibbon> ribbons = RecordedRibbons();
      ASSERT_EQ(ribbons.size(), 1u) << c.what;
      // The two vertices of a section share one v, while the even one takes u0 and the odd one u1
      // along the whole ribbon.
      for (int s = 0; s < 8; ++s) {
        EXPECT_NEAR(ribbons[0].uv[2 * s][0], c.u0, 1e-6f) << c.what;
        EXPECT_NEAR(ribbons[0].uv[2 * s + 1][0], c.u1, 1e-6f) << c.what;
        EXPECT_NEAR(ribbons[0].uv[2 * s][1], c.v[s], 1e-6f) << c.what << " section " << s;
        EXPECT_NEAR(ribbons[0].uv[2 * s + 1][1], c.v[s], 1e-6f) << c.what << " section " << s;
      }
    }
  }
}

// Records never move in storage: after removals the live ones are found
// through the index table, and no freed record is drawn.
TEST_F(QyParticleContainerTracerTest, APoolWithRemovalsDrawsEveryLiveParticleAndNoFreedOne) {
  ParticleScene& made = Tracers([](QyDefTracerParticleNode&) {});
  made.Emitter()->Spawn(4);
  QyParticleContainerTracer& pool = *Pool(made);
  ASSERT_EQ(pool.GetCount(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    QySgTracerParticle& p = *pool.GetLive(i);
    // Giving each particle its own x makes it possible to tell afterwards which ones were drawn.
    // Its history is moved along too, so the ribbon collapses onto that x.
    p.m_vPosition = QyVector3(static_cast<float>(i), 0.0f, 0.0f);
    for (QyVector3& h : p.m_avHistory) h = p.m_vPosition;
  }
  // Setting the state only marks the records; they leave the pool during the updates below.
  pool.GetLive(0)->SetState(QY_PARTICLE_REMOVE);
  pool.GetLive(1)->SetState(QY_PARTICLE_REMOVE);
  g_scenePaused = false;
  // A zero step keeps the survivors at x = 2 and 3 while the updates run.
  QyWindowManagerBase::SetFrameDelta(0.0f);
  pool.UpdateAll(made.System());
  pool.UpdateAll(made.System());
  ASSERT_EQ(pool.GetCount(), 2u);
  QyPrimManager::Find()->BeginWindow();
  pool.Render();
  const std::vector<ParticleRibbon> ribbons = RecordedRibbons();
  ASSERT_EQ(ribbons.size(), 2u);
  // Cross-section 1 of a ribbon lies at its particle.
  std::vector<float> drawn = {ribbons[0].position[2].x, ribbons[1].position[2].x};
  // Sorted because the order of the live records after a removal is not part of what is checked.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<float>{2.0f, 3.0f}));
  // The owning type's own live count has to drop together with the pool's.
  EXPECT_EQ(made.Type()->GetLiveCount(), 2);
  // Not drawn: draw flag off; nothing into a render-to-texture window.
  pool.GetLive(0)->SetDrawFlag(false);
  QyPrimManager::Find()->BeginWindow();
  pool.Render();
  // Two particles are still live, so one ribbon means that just the hidden one was skipped.
  EXPECT_EQ(RecordedRibbons().size(), 1u);
}

}  // namespace
