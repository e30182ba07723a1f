/*
 * Exercises basic particles from spawn to removal: the random set-up, single alive and dying
 * steps, the pool's batched update, its debug lines and the decoding of a stored definition. A
 * typical test builds a scene with chosen definition bounds, spawns from the emitter, overwrites
 * fields of the live record, runs a step and compares the record with numbers worked out by hand.
 * The frame delta and the random sequence are global state, so they are set just before the step
 * whose result depends on them.
 */
#include "engine/particles/QySgBasicParticleNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingParticleAffectors.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// One turn in radians. Spin rates count turns per second while angles are in radians, so a step
// changes the angle by -kTwoPi * rate * dt.
constexpr float kTwoPi = 6.2831855f;

// `scene` is the scene of the latest `Spawned` call, and `Alive` steps records against that
// scene's system. A record from an earlier call must therefore not be stepped after a new one is
// spawned.
class QySgBasicParticleNodeTest : public ParticleWorld {
 protected:
  // One basic particle spawned by a scene whose type definition
  // `configure` changes; the record.
  template <class Configure>
  QySgBasicParticle& Spawned(Configure&& configure) {
    // Equal bounds leave the emitter's random draws no room: direction (0, 0, 1) at speed 2 gives
    // velocity (0, 0, 2). `configure` runs while the scene is being built, so its changes are in
    // place before the spawn reads the definition.
    scene = &BuildBasic(1, [&](ParticleScene& made) {
      made.EmitterDef()->m_fVelMin = made.EmitterDef()->m_fVelMax = 2.0f;
      made.EmitterDef()->m_vDirMin = made.EmitterDef()->m_vDirMax = QyVector3(0.0f, 0.0f, 1.0f);
      configure(*made.BasicDef());
    });
    // The count is checked with EXPECT because a fatal ASSERT returns without a value, which does
    // not compile in a function returning a reference.
    scene->Emitter()->Spawn(1);
    EXPECT_EQ(scene->BasicPool()->GetCount(), 1u);
    return *scene->BasicPool()->GetLive(0);
  }
  QySgBasicParticle& Spawned() {
    return Spawned([](QyDefBasicParticleNode&) {});
  }

  // One alive step of `record` by `dt`.
  void Alive(QySgBasicParticle& record, float dt) {
    // The steps take no time argument; they read the global frame delta, so it has to be set
    // first.
    QyWindowManagerBase::SetFrameDelta(dt);
    QyUpdateBasicParticleAlive(record, *scene->System());
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* scene = nullptr;
};

TEST_F(QySgBasicParticleNodeTest, ASpawnTakesTheEmittersVelocityAndDrawsSpinAngleAccelerationAndMultiplier) {
  // With equal bounds each draw has a single possible result, which lets the checks below use
  // exact values. Spin and angle are both drawn from the ZRot bounds, hence 1 for each.
  QySgBasicParticle& p = Spawned([](QyDefBasicParticleNode& d) {
    d.m_fZRotMin = d.m_fZrotMax = 1.0f;
    d.m_fAccMin = d.m_fAccMax = -1.0f;
    d.m_fAffectorForceMultiplierMin = d.m_fAffectorForceMultiplierMax = 0.5f;
  });
  EXPECT_EQ(scene->StaticPool()->GetCount(), 0u);  // basic particles have a pool of their own
  EXPECT_EQ(p.m_pOwner, scene->BasicType());
  EXPECT_EQ(p.GetState(), QY_PARTICLE_ALIVE);
  EXPECT_EQ(p.m_uiColour, 0x80808080u);  // the static set-up ran
  EXPECT_FLOAT_EQ(p.m_vVelocity.z, 2.0f);
  EXPECT_EQ(p.m_fSpinRate, 1.0f);  // one turn per second ...
  EXPECT_EQ(p.m_fAngle, 1.0f);     // ... starting at 1 radian
  EXPECT_EQ(p.m_fAcceleration, -1.0f);
  EXPECT_EQ(p.m_fForceMultiplier, 0.5f);
  EXPECT_EQ(scene->BasicType()->GetLiveCount(), 1);
}

TEST_F(QySgBasicParticleNodeTest, TheRandomDrawsComeInTheirOrder) {
  // Spin, angle, acceleration and multiplier: the spawn's last four draws.
  QySRand(11);
  // The acceleration range is ten times and the multiplier range a hundred times that of spin and
  // angle, so each value shows which bounds it was drawn from.
  QySgBasicParticle& p = Spawned([](QyDefBasicParticleNode& d) {
    d.m_fZRotMin = 0.0f;
    d.m_fZrotMax = 1.0f;
    d.m_fAccMin = 0.0f;
    d.m_fAccMax = 10.0f;
    d.m_fAffectorForceMultiplierMin = 0.0f;
    d.m_fAffectorForceMultiplierMax = 100.0f;
  });
  // Where the spawn's draws end in the sequence: the four draws after it
  // follow there.
  int after[4];
  // These four draws act as a fingerprint of where the spawn stopped. Replaying the seed and
  // searching for them gives the number of draws used, without the test having to know how many
  // the emitter and the static set-up take. If the spawn used 9, the fingerprint matches at 9 to
  // 12 and the draws of interest are 5 to 8.
  for (int& g : after) g = QyRand();
  QySRand(11);
  std::vector<int> sequence(64);
  for (int& g : sequence) g = QyRand();
  // The search starts at 4 because four draws must lie before the match. Without a match it stops
  // at 61, and 61 + 4 exceeds the 64 replayed numbers, so the assertion below fails instead of
  // reading past the end.
  std::size_t end = 4;
  while (end + 4 <= sequence.size() && !(sequence[end] == after[0] && sequence[end + 1] == after[1] &&
                                         sequence[end + 2] == after[2] && sequence[end + 3] == after[3])) {
    ++end;
  }
  ASSERT_LE(end + 4, sequence.size());
  // A draw becomes a fraction in steps of a thousandth, from 0 to 0.999: 12345 gives 0.345, which
  // is an acceleration of 3.45 between 0 and 10.
  const auto fraction = [&](std::size_t i) { return static_cast<float>(sequence[i] % 1000) / 1000.0f; };
  const float spin = fraction(end - 4);
  const float angle = fraction(end - 3);
  const float acc = fraction(end - 2) * 10.0f;
  const float mul = fraction(end - 1) * 100.0f;
  EXPECT_FLOAT_EQ(p.m_fSpinRate, spin);
  EXPECT_FLOAT_EQ(p.m_fAngle, angle);
  EXPECT_FLOAT_EQ(p.m_fAcceleration, acc);
  EXPECT_FLOAT_EQ(p.m_fForceMultiplier, mul);
}

TEST_F(QySgBasicParticleNodeTest, TheSpinTurnsTheAngleAndWrapsOnlyDownward) {
  struct Case {
    const char* what;
    float angle, spin, dt, expected;
  };
  // The second case falls from -6 to about -6.628, below -2 pi, and comes back as about -0.345.
  // The third rises from 6 to about 9.142 and stays there, since there is no wrap at the upper
  // end.
  const Case cases[] = {
      {"one turn per second for a quarter second", 1.0f, 1.0f, 0.25f, 1.0f - kTwoPi * 0.25f},
      {"below -2 pi: one turn added", -6.0f, 1.0f, 0.1f, -6.0f - kTwoPi * 0.1f + kTwoPi},
      {"a negative rate grows the angle, never wrapped", 6.0f, -1.0f, 0.5f, 6.0f + kTwoPi * 0.5f},
      {"no spin", 0.5f, 0.0f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    // A life of -1 keeps the particle from ending, so the step always gets as far as the spin.
    QySgBasicParticle& p = Spawned([](QyDefBasicParticleNode& d) { d.m_fMinLife = d.m_fMaxLife = -1.0f; });
    p.m_fAngle = c.angle;
    p.m_fSpinRate = c.spin;
    Alive(p, c.dt);
    // The wrapped result is small but comes from values near 6.6, whose rounding error is larger
    // than EXPECT_FLOAT_EQ would allow at that size; hence a fixed tolerance.
    EXPECT_NEAR(p.m_fAngle, c.expected, 1e-5f) << c.what;
  }
}

TEST_F(QySgBasicParticleNodeTest, MotionUsesTheAcceleratedVelocityAndSizeGrowsPerSecond) {
  QySgBasicParticle& p = Spawned([](QyDefBasicParticleNode& d) {
    d.m_fMinLife = d.m_fMaxLife = -1.0f;
    d.m_vAddScalePerSecond = QyVector3(1.0f, 2.0f, 3.0f);
  });
  p.m_vPosition = QyVector3();
  p.m_vVelocity = QyVector3(10.0f, 0.0f, 0.0f);
  p.m_fAcceleration = -1.0f;  // the speed decays by (1 - dt)
  p.m_vSize = QyVector3(1.0f, 1.0f, 1.0f);
  // The speed drops first, 10 * (1 - 0.1) = 9, and the position then moves by 9 * 0.1 = 0.9.
  // Moving with the old velocity would give 1.0, so this check fixes the order of the two.
  Alive(p, 0.1f);
  EXPECT_FLOAT_EQ(p.m_vVelocity.x, 9.0f);
  EXPECT_FLOAT_EQ(p.m_vPosition.x, 0.9f);  // with the new velocity
  EXPECT_FLOAT_EQ(p.m_vSize.x, 1.1f);
  EXPECT_FLOAT_EQ(p.m_vSize.y, 1.2f);
  EXPECT_FLOAT_EQ(p.m_vSize.z, 1.3f);
  // The second step starts from the results of the first: 9 * (1 - 0.5) = 4.5, and 1.1 + 1 * 0.5 =
  // 1.6. Growth is added per second, not multiplied.
  Alive(p, 0.5f);
  EXPECT_FLOAT_EQ(p.m_vVelocity.x, 4.5f);
  EXPECT_FLOAT_EQ(p.m_vSize.x, 1.6f);
}

TEST_F(QySgBasicParticleNodeTest, AParticleEndingItsLifeNeitherGrowsNorMoves) {
  QySgBasicParticle& p = Spawned([](QyDefBasicParticleNode& d) {
    d.m_fMinLife = d.m_fMaxLife = 0.5f;
    d.m_vAddScalePerSecond = QyVector3(1.0f, 1.0f, 1.0f);
  });
  // Copies, because `p` refers to the live record that the step changes. The spawn velocity points
  // along z, so any motion would show there.
  const QyVector3 at = p.m_vPosition;
  const float size = p.m_vSize.x;
  // One second takes the particle past its life of 0.5 in a single step. The static step marks it
  // for removal and the rest of the step must be skipped.
  Alive(p, 1.0f);
  EXPECT_EQ(p.GetState(), QY_PARTICLE_REMOVE);
  EXPECT_EQ(p.m_vPosition.z, at.z);
  EXPECT_EQ(p.m_vSize.x, size);
}

TEST_F(QySgBasicParticleNodeTest, DyingParticlesGrowSpinAndMoveUnlessTheFlagIsClear) {
  for (std::uint32_t moves : {1u, 0u}) {
    QySgBasicParticle& p = Spawned([&](QyDefBasicParticleNode& d) {
      d.m_fMinLife = d.m_fMaxLife = 0.0f;
      d.m_fMinDeath = d.m_fMaxDeath = 10.0f;
      d.m_vAddScalePerSecond = QyVector3(1.0f, 1.0f, 1.0f);
      d.m_uiDyingParticlesMove = moves;
    });
    // The state is set by hand so that the dying step can be tested alone. With age 0 and a dying
    // time of 10, half a second cannot end the particle.
    p.SetState(QY_PARTICLE_DYING);
    p.m_fAge = 0.0f;
    p.m_vPosition = QyVector3();
    p.m_vVelocity = QyVector3(0.0f, 4.0f, 0.0f);
    p.m_vSize = QyVector3(1.0f, 1.0f, 1.0f);
    p.m_fSpinRate = 1.0f;
    p.m_fAngle = 0.0f;
    QyWindowManagerBase::SetFrameDelta(0.5f);
    QyUpdateBasicParticleDying(p, *scene->System());
    EXPECT_EQ(p.GetState(), QY_PARTICLE_DYING) << moves;
    // Size and angle change in both runs, to 1 + 1 * 0.5 and to minus half a turn. Only the
    // motion, 4 * 0.5 = 2, depends on the flag.
    EXPECT_FLOAT_EQ(p.m_vSize.x, 1.5f) << moves;
    EXPECT_FLOAT_EQ(p.m_fAngle, -kTwoPi * 0.5f) << moves;
    EXPECT_FLOAT_EQ(p.m_vPosition.y, moves ? 2.0f : 0.0f) << moves;
  }
}

// The flags and the group: which of a global force (group 3), a local force
// and a global and local collision act on a particle.
TEST_F(QySgBasicParticleNodeTest, TheFlagsAndTheGroupPickTheAffectors) {
  struct Case {
    const char* what;
    std::uint32_t globalAffectors, localAffectors, globalColls, localColls;
    std::uint32_t groupId;
    std::int32_t groupOverride;
    std::vector<std::string> log;
  };
  // The group filters only the global force; the global collision still acts when the group is 0.
  // An override of -1 leaves the definition's group in force, while 0 is a real group and replaces
  // it. The expected logs also fix the order: forces before collisions, and global before local
  // within each.
  const Case cases[] = {
      {"all on, group 0: the global force is of another group",
       1,
       1,
       1,
       1,
       0,
       -1,
       {"local force", "global collision", "local collision"}},
      {"the override picks group 3",
       1,
       1,
       1,
       1,
       0,
       3,
       {"global force", "local force", "global collision", "local collision"}},
      {"the definition's group 3",
       1,
       1,
       1,
       1,
       3,
       -1,
       {"global force", "local force", "global collision", "local collision"}},
      {"an override of 0 replaces group 3",
       1,
       1,
       1,
       1,
       3,
       0,
       {"local force", "global collision", "local collision"}},
      {"all off: only its own motion", 0, 0, 0, 0, 3, -1, {}},
      {"local only", 0, 1, 0, 1, 3, -1, {"local force", "local collision"}},
  };
  for (const Case& c : cases) {
    AffectorLog log;
    QySgBasicParticle& p = Spawned([&](QyDefBasicParticleNode& d) {
      d.m_fMinLife = d.m_fMaxLife = -1.0f;
      d.m_uiUseGlobalParticleAffectors = c.globalAffectors;
      d.m_uiUseLocalParticleAffectors = c.localAffectors;
      d.m_uiUseGlobalParticleColls = c.globalColls;
      d.m_uiUseLocalParticleColls = c.localColls;
      d.m_uiGlobalAffectorGroupId = c.groupId;
    });
    // The override is set after the spawn and still counts, so the group has to be worked out
    // during the step and not stored in the particle.
    scene->BasicType()->m_iGlobalAffectorGroupIdOverride = c.groupOverride;
    QyParticleManager* manager = QyParticleManager::Find();
    auto* globalForce = new RecordingForce(log, "global force");
    globalForce->SetGroupIdOverride(3);
    manager->GetGlobalForces().Add(globalForce);
    manager->GetGlobalCollisions().Add(new RecordingCollision(log, "global collision", 0));
    scene->System()->GetLocalForces().Add(new RecordingForce(log, "local force"));
    scene->System()->GetLocalCollisions().Add(new RecordingCollision(log, "local collision", 0));
    p.m_vPosition = QyVector3();
    p.m_vVelocity = QyVector3(1.0f, 0.0f, 0.0f);
    Alive(p, 0.5f);
    EXPECT_EQ(log, c.log) << c.what;
    // The recorders only log, so every case moves by the particle's own velocity, 1 * 0.5.
    EXPECT_FLOAT_EQ(p.m_vPosition.x, 0.5f) << c.what;
    // The global lists belong to the manager and outlast this case's scene. Left in place, the
    // recorders would act again in the next case and write to a `log` that no longer exists.
    manager->GetGlobalForces().ReleaseAll();
    manager->GetGlobalCollisions().ReleaseAll();
    scene->System()->GetLocalForces().ReleaseAll();
    scene->System()->GetLocalCollisions().ReleaseAll();
  }
}

TEST_F(QySgBasicParticleNodeTest, ThePoolUpdateRemovesEndedParticles) {
  ParticleScene& made = BuildBasic(1, [](ParticleScene& s) {
    // No spawning over time, so the three particles started by hand are the only ones counted.
    s.EmitterDef()->m_fSpawnRatePps = 0.0f;
    s.BasicDef()->m_fMinLife = s.BasicDef()->m_fMaxLife = 0.15f;
  });
  made.Emitter()->Spawn(3);
  ASSERT_EQ(made.BasicPool()->GetCount(), 3u);
  Step(made, 0.1f);
  EXPECT_EQ(made.BasicPool()->GetCount(), 3u);
  Step(made, 0.1f);  // past their life: marked
  // Place 0 is removed and the third particle moves into it; place 1 is visited next and removed
  // too. The moved particle sits in a place already passed, so one is left.
  Step(made, 0.1f);  // removed, the last entry taking a removed one's place each time
  EXPECT_EQ(made.BasicPool()->GetCount(), 1u);
  Step(made, 0.1f);  // the entry moved into a visited place goes the next frame
  EXPECT_EQ(made.BasicPool()->GetCount(), 0u);
  EXPECT_EQ(made.BasicType()->GetLiveCount(), 0);
}

// The pool's update, which finishes its particles' steps a batch at a
// time, leaves every record as the alive and dying steps on each in pool
// order leave it, random bounces included, over more particles than one
// batch holds.
TEST_F(QySgBasicParticleNodeTest, ThePoolUpdateGivesWhatTheStepsOnEachParticleGive) {
  // Varied positions and mostly downward directions make some particles meet the plane and others
  // miss it. Lives and dying times of 100 keep every record in the pool through the single step,
  // so indices still match afterwards.
  ParticleScene& made = BuildBasic(1, [](ParticleScene& s) {
    s.EmitterDef()->m_fSpawnRatePps = 0.0f;
    s.EmitterDef()->m_vPosMin = QyVector3(-3.0f, -3.0f, 0.5f);
    s.EmitterDef()->m_vPosMax = QyVector3(3.0f, 3.0f, 4.0f);
    s.EmitterDef()->m_vDirMin = QyVector3(-1.0f, -1.0f, -1.0f);
    s.EmitterDef()->m_vDirMax = QyVector3(1.0f, 1.0f, 0.2f);
    s.EmitterDef()->m_fVelMin = 1.0f;
    s.EmitterDef()->m_fVelMax = 8.0f;
    s.BasicDef()->m_fMinLife = s.BasicDef()->m_fMaxLife = 100.0f;
    s.BasicDef()->m_fMinDeath = s.BasicDef()->m_fMaxDeath = 100.0f;
  });
  std::vector<QyNodePtr> definitions;
  const auto place = [&](QyDefNode* definition) {
    definitions.emplace_back(definition);
    auto* node = static_cast<QySgTransformNode*>(Place(definition, made.System()));
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    node->Update();
  };
  auto* force = new QyDefParticleForcePointNode;
  force->m_fFalloffDistance = 10.0f;
  place(force);
  // The random parts of the bounce make each hit consume draws. Particles handled in a different
  // order would then get different numbers, and the comparison would show it.
  auto* plane = new QyDefParticleCollPlaneNode;
  plane->m_uiType = QyDefParticleCollBase::BOUNCE;
  plane->m_fBounceMultRandom = 0.5f;
  plane->m_fBounceReflectionRandomSpread = 0.3f;
  place(plane);
  // More than one batch of 256: with a single owner, the pool's pass takes 256 particles and then
  // the remaining 44.
  constexpr std::uint32_t kCount = 300;
  made.Emitter()->Spawn(kCount);
  QyParticleContainerBasic& pool = *made.BasicPool();
  ASSERT_EQ(pool.GetCount(), kCount);
  for (std::uint32_t i = 0; i < kCount; i += 7) {  // some dying, and moving
    QySgBasicParticle& p = *pool.GetLive(i);
    p.SetState(QY_PARTICLE_DYING);
    p.m_fAge = p.m_fLife;
  }
  // Copies taken before either run, so both start from the same records. The single steps work on
  // the copies and leave the pool untouched.
  std::vector<QySgBasicParticle> each;
  each.reserve(kCount);
  for (std::uint32_t i = 0; i < kCount; ++i) each.push_back(*pool.GetLive(i));

  QyWindowManagerBase::SetFrameDelta(0.5f);
  QySRand(11);
  // The first number of this seed. If no bounce drew anything, the draw after the steps would be
  // this one again, which the check on `nextEach` rules out.
  const std::int32_t firstDraw = QyRand();
  QySRand(11);
  for (QySgBasicParticle& p : each) {
    if (p.GetState() == QY_PARTICLE_ALIVE)
      QyUpdateBasicParticleAlive(p, *made.System());
    else
      QyUpdateBasicParticleDying(p, *made.System());
  }
  const std::int32_t nextEach = QyRand();
  QySRand(11);
  pool.UpdateAll(made.System());
  EXPECT_EQ(QyRand(), nextEach) << "the same random draws";
  EXPECT_NE(nextEach, firstDraw) << "bounces drew";

  // Compares the stored bits, because == would let 0 and -0 pass as equal.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  ASSERT_EQ(pool.GetCount(), kCount);
  for (std::uint32_t i = 0; i < kCount; ++i) {
    const QySgBasicParticle& a = each[i];
    const QySgBasicParticle& b = *pool.GetLive(i);
    EXPECT_EQ(a.m_uiStateWord, b.m_uiStateWord) << i;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(bits((&a.m_vPosition.x)[k]), bits((&b.m_vPosition.x)[k])) << i << " position " << k;
      EXPECT_EQ(bits((&a.m_vVelocity.x)[k]), bits((&b.m_vVelocity.x)[k])) << i << " velocity " << k;
      EXPECT_EQ(bits((&a.m_vSize.x)[k]), bits((&b.m_vSize.x)[k])) << i << " size " << k;
    }
    EXPECT_EQ(bits(a.m_fAngle), bits(b.m_fAngle)) << i;
    EXPECT_EQ(bits(a.m_fSpinRate), bits(b.m_fSpinRate)) << i;
    EXPECT_EQ(a.m_uiColour, b.m_uiColour) << i;
  }
  made.System()->GetLocalForces().ReleaseAll();
  made.System()->GetLocalCollisions().ReleaseAll();
}

TEST_F(QySgBasicParticleNodeTest, DebugDrawingShowsEveryParticlesVelocity) {
  QySgBasicParticle& p = Spawned();
  p.m_vPosition = QyVector3(1.0f, 2.0f, 3.0f);
  p.m_vVelocity = QyVector3(20.0f, 0.0f, -40.0f);
  p.SetState(QY_PARTICLE_DYING);  // whatever its state
  // Has to exist before `DebugDraw` so that it receives the lines.
  RecordingDebugManager debug;
  scene->BasicPool()->DebugDraw();
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0].from.x, 1.0f);
  // The line covers a twentieth of the velocity: 1 + 20 / 20 = 2 in x and 3 - 40 / 20 = 1 in z.
  EXPECT_FLOAT_EQ(debug.lines[0].to.x, 2.0f);
  EXPECT_FLOAT_EQ(debug.lines[0].to.z, 1.0f);
  EXPECT_EQ(debug.lines[0].colour.value, 0x80808080u);
}

TEST_F(QySgBasicParticleNodeTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  EXPECT_EQ(QyDefBasicParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 612u);
  // Words not listed here are zero in the block, which is why an unlisted flag decodes as 0. The
  // offset of 8 bytes from STORED_ADD_SCALE reaches the third float, z.
  const std::vector<StoredWord> words = {
      {QyDefBasicParticleNode::STORED_MIN_LIFE, StoredFloat(2.0f)},
      {QyDefBasicParticleNode::STORED_USE_GLOBAL_COLLS, 0},
      {QyDefBasicParticleNode::STORED_GROUP_ID, 5},
      {QyDefBasicParticleNode::STORED_USE_LOCAL_AFFECTORS, 0},
      {QyDefBasicParticleNode::STORED_ZROT_MAX, StoredFloat(1.5f)},
      {QyDefBasicParticleNode::STORED_FORCE_MUL_MAX, StoredFloat(4.0f)},
      {QyDefBasicParticleNode::STORED_ADD_SCALE + 8, StoredFloat(0.25f)},
      {QyDefBasicParticleNode::STORED_DYING_MOVE, 0},
  };
  auto* definition = new QyDefBasicParticleNode;
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(612, words, "smoke")));
  EXPECT_EQ(definition->m_fMinLife, 2.0f);
  EXPECT_STREQ(definition->m_strMaterialUIDName.GetText(), "smoke");
  EXPECT_EQ(definition->m_uiUseGlobalParticleColls, 0u);
  EXPECT_EQ(definition->m_uiUseGlobalParticleAffectors, 0u);  // zero in the block
  EXPECT_EQ(definition->m_uiGlobalAffectorGroupId, 5u);
  EXPECT_EQ(definition->m_uiUseLocalParticleAffectors, 0u);
  EXPECT_EQ(definition->m_fZrotMax, 1.5f);
  EXPECT_EQ(definition->m_fAffectorForceMultiplierMax, 4.0f);
  EXPECT_EQ(definition->m_vAddScalePerSecond.z, 0.25f);
  EXPECT_EQ(definition->m_uiDyingParticlesMove, 0u);

  auto* shortOne = new QyDefBasicParticleNode;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(612, words);
  // Four bytes short of the full size. Decoding must refuse the block before writing anything, so
  // the defaults remain although the words hold other values.
  block.resize(608);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
  EXPECT_EQ(shortOne->m_uiUseGlobalParticleColls, 1u);  // nothing changed
  EXPECT_EQ(shortOne->m_fMinLife, 1.0f);
}

}  // namespace
