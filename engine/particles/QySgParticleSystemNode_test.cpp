/*
 * Runs the particle system node through small scenes and checks what it leaves behind: pool
 * counts, ages, flags, drawn colours and the order in which affectors act. The scene tests build a
 * scene, let its emitter spawn during a step or a pre-roll or by a direct call, then read the
 * static pool or the first open draw batch. The affector tests call the pass directly on particles
 * that belong to no pool, so no spawning or ageing mixes into the result. The global affector
 * lists are reached through the particle manager and not through a scene, so the tests that fill
 * them also empty them before they end.
 */
#include "engine/particles/QySgParticleSystemNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyRand.h"

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/particles/QyDef2DParticleNode.h"
#include "engine/particles/QyDef2DTracerParticleNode.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefBasicSingleMatParticleNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefLitParticleNode.h"
#include "engine/particles/QyDefOrientatedParticleNode.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleForceDirectionalNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyDefParticleForceTwistNode.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefRefractionParticleNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyDefTracerParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingParticleAffectors.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgParticleSystemNodeTest : public ParticleWorld {
 protected:
  // A continuous emitter of `rate` particles per second.
  ParticleScene& Spawning(float rate) {
    // The rate is set on the emitter's definition, not on the runtime emitter. At 10 per second a
    // step of 0.1 s yields 10 x 0.1 = 1 particle, which is what the counts in the tests below rest
    // on.
    return Build(EmitterKind::Generic, 1,
                 [rate](ParticleScene& made) { made.EmitterDef()->m_fSpawnRatePps = rate; });
  }

  // As a fixture member it is in place for the whole of a test body, since googletest makes a new
  // fixture object for each test.
  ScopedThrowingFatalReporter reporter;
};

// The pool count is compared with the registry's and not with a number, so registering another
// container class does not break the test. A pool's position must equal its own container index,
// because `GetPool` uses that index directly as the array subscript.
TEST_F(QySgParticleSystemNodeTest, AnInstanceHasOnePoolPerContainerAndListsItsEmitter) {
  ParticleScene& made = Build(EmitterKind::Generic, 2);
  QySgParticleSystemNode* system = made.System();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetPools().GetCount(), QyParticleContainerBase::GetRegistry()->GetCount());
  for (std::uint32_t i = 0; i < system->GetPools().GetCount(); ++i) {
    EXPECT_EQ(system->GetPool(i)->GetContainerIndex(), i);
  }
  ASSERT_EQ(system->GetEmitters().GetCount(), 1);
  EXPECT_EQ(made.Emitter()->GetSystem(), system);
  EXPECT_EQ(made.Emitter()->GetParticleTypes().GetCount(), 2);
  EXPECT_EQ(made.StaticPool()->GetCapacity(), 0u);  // no storage before the first particle
  // A second instance has pools of its own.
  ParticleScene& other = Build();
  EXPECT_NE(other.StaticPool(), made.StaticPool());
}

// The order inside one frame is what counts here: the emitter in the subtree spawns first, and the
// pools advance after it. A particle therefore has age 0.1 at the end of the frame that made it;
// with the order reversed it would still be 0.
TEST_F(QySgParticleSystemNodeTest, TheSystemAdvancesAfterItsSubtreeAndAges) {
  ParticleScene& made = Spawning(10.0f);  // one particle per 0.1 s step
  Step(made, 0.1f);
  ASSERT_EQ(made.StaticPool()->GetCount(), 1u);
  // Spawned by the emitter, then advanced by the system in the same frame.
  EXPECT_FLOAT_EQ(made.StaticPool()->GetLive(0)->m_fAge, 0.1f);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.1f);
  // The type's live count is read apart from the pool's count, and both must follow the same
  // spawn.
  EXPECT_EQ(made.Type()->GetLiveCount(), 1);
  // A disabled system neither spawns nor advances.
  made.System()->SetBaseFlags(made.System()->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  Step(made, 0.1f);
  EXPECT_EQ(made.StaticPool()->GetCount(), 1u);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.1f);
}

// The frame spent switched off is lost, not caught up: three steps of 0.1 s with the middle one
// off give a system age of 0.2, and the first particle, made in the first step, is also 0.2 old.
TEST_F(QySgParticleSystemNodeTest, SwitchedOffParticlesFreezeTheAgeAndDrawNothing) {
  ParticleScene& made = Spawning(10.0f);
  Step(made, 0.1f);
  QyParticleManager::Find()->m_uiDisableParticles = 1;
  Step(made, 0.1f);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.1f);
  EXPECT_EQ(made.StaticPool()->GetCount(), 1u);
  EXPECT_FLOAT_EQ(made.StaticPool()->GetLive(0)->m_fAge, 0.1f);
  QyPrimManager* prims = QyPrimManager::Find();
  const std::uint32_t batches = prims->GetOpenBatchCount();
  // Drawing is called directly and the open batch count compared before and after, so batches
  // already open from elsewhere do not matter.
  made.System()->Render();
  EXPECT_EQ(prims->GetOpenBatchCount(), batches);
  QyParticleManager::Find()->m_uiDisableParticles = 0;
  Step(made, 0.1f);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.2f);
  EXPECT_FLOAT_EQ(made.StaticPool()->GetLive(0)->m_fAge, 0.2f);
}

// A new emitter ignores the initial delay, but a reset one has to wait it out. From 0.25 the
// countdown goes to 0.15 and 0.05 over two steps of 0.1 s, and runs out within the third, which
// spawns the first particle.
TEST_F(QySgParticleSystemNodeTest, ResetEmptiesThePoolsAndRestartsTheEmitters) {
  ParticleScene& made = Build(EmitterKind::Generic, 1, [](ParticleScene& m) {
    m.EmitterDef()->m_fSpawnRatePps = 10.0f;
    m.EmitterDef()->m_fInitialSpawnDelay = 0.25f;
  });
  Step(made, 0.1f);  // a fresh emitter starts at once
  Step(made, 0.1f);
  ASSERT_EQ(made.StaticPool()->GetCount(), 2u);
  EXPECT_EQ(made.System()->Reset(), 1);
  EXPECT_EQ(made.StaticPool()->GetCount(), 0u);
  // The capacity is back at 0 as well as the count, so a reset gives up the pool's storage;
  // pointers to its particles must not be kept across it.
  EXPECT_EQ(made.StaticPool()->GetCapacity(), 0u);
  EXPECT_EQ(made.Type()->GetLiveCount(), 0);
  EXPECT_EQ(made.System()->GetAccumulatedTime(), 0.0f);
  EXPECT_FLOAT_EQ(made.Emitter()->GetInitialDelayCountdown(), 0.25f);
  Step(made, 0.1f);
  Step(made, 0.1f);
  EXPECT_EQ(made.StaticPool()->GetCount(), 0u);  // still in the initial delay
  Step(made, 0.1f);
  EXPECT_EQ(made.StaticPool()->GetCount(), 1u);
}

TEST_F(QySgParticleSystemNodeTest, TheColourMultiplierStartsWhiteAndKeepsItsAlphaThroughAReset) {
  ParticleScene& made = Build();
  QySgParticleSystemNode* system = made.System();
  const QyfRGBA start = system->GetColourMul();
  EXPECT_EQ(start.r, 1.0f);
  EXPECT_EQ(start.g, 1.0f);
  EXPECT_EQ(start.b, 1.0f);
  EXPECT_EQ(start.a, 1.0f);
  // The full colour is set first because it carries an alpha of its own, 1; the second call then
  // replaces only that alpha. In the other order the 0.5 would be overwritten. The values are
  // exact in binary, so they can be compared without a tolerance.
  system->SetColourMul(QyfRGBA(0.25f, 0.5f, 0.75f, 1.0f));
  system->SetColourMulAlpha(0.5f);
  system->Reset();
  const QyfRGBA faded = system->GetColourMul();
  EXPECT_EQ(faded.r, 0.25f);
  EXPECT_EQ(faded.g, 0.5f);
  EXPECT_EQ(faded.b, 0.75f);
  EXPECT_EQ(faded.a, 0.5f);
}

// With constant spawning off, the rate of 2 gives the size of a burst and the one spawning is done
// in the first step, so the second step adds nothing and the count stays 2. Triggering sets the
// burst count back to 0, which lets the next step add 2 more to the 2 still alive.
TEST_F(QySgParticleSystemNodeTest, TriggerSwitchesTheSystemOnAndRestartsTheBursts) {
  ParticleScene& made = Build(EmitterKind::Generic, 1, [](ParticleScene& m) {
    m.EmitterDef()->m_uiConstantSpawn = 0;
    m.EmitterDef()->m_fSpawnRatePps = 2.0f;
    m.EmitterDef()->m_uiNumSpawnings = 1;
  });
  Step(made, 0.1f);
  Step(made, 0.1f);
  ASSERT_EQ(made.StaticPool()->GetCount(), 2u);
  EXPECT_EQ(made.System()->StopTrigger(), 1);
  // Stopping clears the whole trigger mask, so the check after `Trigger` shows that the call
  // itself set every one of those flags.
  EXPECT_EQ(made.System()->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, 0u);
  EXPECT_EQ(made.System()->Trigger(), 1);
  EXPECT_EQ(made.System()->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, QY_BASEFLAG_TRIGGERMASK);
  EXPECT_EQ(made.Emitter()->GetBurstsDone(), 0u);
  Step(made, 0.1f);
  EXPECT_EQ(made.StaticPool()->GetCount(), 4u);  // the live ones kept, a new burst
}

TEST_F(QySgParticleSystemNodeTest, PreRollRunsWholeStepsOfTheEmittersAndTheSystem) {
  struct Case {
    const char* what;
    bool enabled;
    float time, step;
    float age;
    std::uint32_t particles;
  };
  // The number of steps is the quotient cut down to a whole number. 1.0f / 0.1f rounds to exactly
  // 10 in float, giving ten steps and ten particles; 0.05 / 0.1 is 0.5 and gives none; 0 / 0 is
  // not a number and also gives none.
  const Case cases[] = {
      {"ten steps", true, 1.0f, 0.1f, 1.0f, 10},
      {"time below the step", true, 0.05f, 0.1f, 0.0f, 0},
      {"zero lifetime, zero step", true, 0.0f, 0.0f, 0.0f, 0},
      {"a disabled system", false, 1.0f, 0.1f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    ParticleScene& made = Spawning(10.0f);
    if (!c.enabled) made.System()->SetBaseFlags(made.System()->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
    made.System()->PreRoll(c.time, c.step);
    // The age is a sum of ten additions of 0.1f, which picks up rounding, hence the tolerance.
    EXPECT_NEAR(made.System()->GetAccumulatedTime(), c.age, 1e-5f) << c.what;
    EXPECT_EQ(made.StaticPool()->GetCount(), c.particles) << c.what;
    EXPECT_FALSE(made.System()->IsPreRolling()) << c.what;
  }
  // A quotient beyond the limit runs the limit's steps (and never hangs).
  ParticleScene& quiet = Spawning(0.0f);
  // The quotient of 1e12 is held to 100000 steps. The rate of 0 keeps particles out of so long a
  // run, and adding 1.0f that many times is still exact in float, so the age shows the number of
  // steps directly.
  quiet.System()->PreRoll(1.0e12f, 1.0f);
  EXPECT_FLOAT_EQ(quiet.System()->GetAccumulatedTime(), 100000.0f);
  EXPECT_EQ(quiet.System()->GetPreRollStep(), 1.0f);
}

// The sum is taken per type before the greatest is chosen: 2 + 0.5 = 2.5 against 1 + 3 = 4 gives
// 4. Taking the longest life and the longest death separately would give 2 + 3 = 5.
TEST_F(QySgParticleSystemNodeTest, MaxLifetimeIsTheLongestLifeAndDeathOfItsTypes) {
  ParticleScene& made = Build(EmitterKind::Generic, 2, [](ParticleScene& m) {
    m.TypeDef(0)->m_fMaxLife = 2.0f;
    m.TypeDef(0)->m_fMaxDeath = 0.5f;
    m.TypeDef(1)->m_fMaxLife = 1.0f;
    m.TypeDef(1)->m_fMaxDeath = 3.0f;
  });
  EXPECT_FLOAT_EQ(made.System()->GetMaxLifetime(), 4.0f);
  ParticleScene& empty = Build(EmitterKind::Generic, 0);
  EXPECT_EQ(empty.System()->GetMaxLifetime(), 0.0f);
}

// The affectors here write their names to a shared log, so the log shows both which ones were
// asked and in what order. The last argument of a recording collision or anti-collision is its
// answer: 1 says it handled the particle and ends the walk of its list, 0 lets the walk go on.
TEST_F(QySgParticleSystemNodeTest, TheAffectorPassWalksEachListBackwardsAndShieldsByScope) {
  QyParticleManager* manager = QyParticleManager::Find();
  QyNodePtr held(new QySgParticleSystemNode);
  auto* system = static_cast<QySgParticleSystemNode*>(held.Get());
  AffectorLog log;
  const auto force = [&](const char* name, std::int32_t group) {
    auto* node = new RecordingForce(log, name);
    node->SetGroupIdOverride(group);
    return node;
  };
  manager->GetGlobalForces().Add(force("g0", 1));
  manager->GetGlobalForces().Add(force("g1", 2));
  manager->GetGlobalForces().Add(force("g2", 1));
  system->GetLocalForces().Add(force("l0", 1));
  system->GetLocalForces().Add(force("l1", 5));
  manager->GetGlobalAntiCollisions().Add(new RecordingAntiCollision(log, "ga0", 0));
  manager->GetGlobalAntiCollisions().Add(new RecordingAntiCollision(log, "ga1", 0));
  manager->GetGlobalCollisions().Add(new RecordingCollision(log, "gc0", 1));
  manager->GetGlobalCollisions().Add(new RecordingCollision(log, "gc1", 1));
  system->GetLocalAntiCollisions().Add(new RecordingAntiCollision(log, "la0", 1));
  system->GetLocalCollisions().Add(new RecordingCollision(log, "lc0", 1));

  QySgBasicParticle particle;
  // With group 1, `g1` (group 2) is passed over, while `l1` (group 5) still acts, since local
  // forces are not filtered by group. Both global shields answer 0, so the global collisions are
  // tested and `gc1` ends that walk before `gc0`.
  system->ApplyAffectors(particle, QyParticleAffectorUse{true, true, true, true, 1});
  // Only the last global collision acts; the local shield keeps the local
  // collision from testing the particle.
  EXPECT_EQ(log, (AffectorLog{"g2", "g0", "l1", "l0", "ga1", "ga0", "gc1", "la0"}));

  struct Case {
    const char* what;
    QyParticleAffectorUse use;
    AffectorLog expected;
  };
  // The flags are independent of each other. A scope's shields are consulted only when its
  // collisions are asked for, so the cases that ask for forces alone log no anti-collision name.
  const Case cases[] = {
      {"nothing asked", {}, {}},
      {"global forces of group 2", {true, false, false, false, 2}, {"g1"}},
      {"local forces whatever their group", {false, true, false, false, 9}, {"l1", "l0"}},
      {"local collisions behind the shield", {false, false, false, true, 0}, {"la0"}},
  };
  for (const Case& c : cases) {
    log.clear();
    system->ApplyAffectors(particle, c.use);
    EXPECT_EQ(log, c.expected) << c.what;
  }
  manager->ResetAll();  // the runtime list holds none of them: the lists empty
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 0);
  // The local lists are emptied here while `log` still exists: it is declared after `held` and so
  // is destroyed before it, and the affectors in those lists were given the log to write to.
  system->OnRelease();
}

// The pass over a batch gives every particle what the pass on each in turn
// gives, bit for bit, with the responses' random draws in the same order:
// real forces (with and without falloff), a shield, and spheres and planes
// that bounce, kill and stop particles in both scopes, over more particles
// than one batch holds and a last group of fewer than four.
TEST_F(QySgParticleSystemNodeTest, ABatchPassGivesWhatThePassOnEachParticleGives) {
  // The starting velocities reach 6 units per second on an axis, so half a second carries a
  // particle up to 3 units along it, far enough to meet the spheres and planes placed below.
  QyWindowManagerBase::SetFrameDelta(0.5f);
  ParticleScene& made = BuildBasic(1);
  QySgParticleSystemNode* system = made.System();
  // Holds a reference to each definition, so they last until the test ends, beyond the nodes' use
  // in both passes.
  std::vector<QyNodePtr> definitions;
  // Places a node from the definition at a given position, written to the fourth row of its local
  // matrix. The change has to be propagated before the update for the world position to be
  // current. A null parent makes the affector a global one, a system parent a local one.
  const auto make = [&](QyDefNode* definition, QySgNode* parent, const QyVector3& at) {
    definitions.emplace_back(definition);
    auto* node = static_cast<QySgTransformNode*>(Place(definition, parent));
    QyMatrix44* local = node->GetLocalMatrixForWrite();
    local->m[3][0] = at.x;
    local->m[3][1] = at.y;
    local->m[3][2] = at.z;
    node->PropagateChange(0);
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    node->Update();
  };
  // The two random settings are not zero so that bounces draw random numbers; without them the
  // comparison of the draws further down would show nothing.
  const auto collision = [&](QyDefParticleCollBase* d, std::uint32_t type, QySgNode* parent,
                             const QyVector3& at) {
    d->m_uiType = type;
    d->m_fBounceMult = 0.8f;
    d->m_fBounceMultRandom = 0.5f;
    d->m_fBounceReflectionRandomSpread = 0.3f;
    make(d, parent, at);
  };
  auto* point = new QyDefParticleForcePointNode;
  point->m_fFalloffDistance = 8.0f;
  point->m_iFalloffPower = 2;
  make(point, system, QyVector3(1.0f, 2.0f, 0.5f));
  auto* directional = new QyDefParticleForceDirectionalNode;
  directional->m_uiFalloffType = 0;
  directional->m_fForce = -3.0f;
  make(directional, system, QyVector3());
  auto* twist = new QyDefParticleForceTwistNode;
  twist->m_uiFalloffType = 0;
  make(twist, nullptr, QyVector3());
  // The shield belongs to the system, so it keeps particles only from the local sphere and plane;
  // the global ones still act inside it.
  auto* shield = new QyDefParticleAntiCollisionSphere;
  shield->m_fRadius = 1.0f;
  make(shield, system, QyVector3());
  auto* sphere = new QyDefParticleCollSphereNode;
  sphere->m_fRadius = 1.5f;
  collision(sphere, QyDefParticleCollBase::BOUNCE, system, QyVector3(3.0f, 0.0f, 0.0f));
  collision(new QyDefParticleCollPlaneNode, QyDefParticleCollBase::KILL, system,
            QyVector3(0.0f, 0.0f, -3.0f));
  collision(new QyDefParticleCollPlaneNode, QyDefParticleCollBase::BOUNCE, nullptr,
            QyVector3(0.0f, 0.0f, 2.0f));
  auto* globalSphere = new QyDefParticleCollSphereNode;
  globalSphere->m_fRadius = 1.0f;
  collision(globalSphere, QyDefParticleCollBase::STOP_MOTION, nullptr, QyVector3(-3.0f, 0.0f, 0.0f));

  // Batches hold 64 particles: 150 = 64 + 64 + 22, and 22 is five groups of four with 2 left over.
  constexpr std::uint32_t kCount = 150;  // two batches and a remainder of 22
  std::vector<QySgBasicParticle> alone(kCount);
  // The sines and cosines run at different rates, which scatters the particles without using the
  // random generator and gives the same set in every run.
  for (std::uint32_t i = 0; i < kCount; ++i) {
    QySgBasicParticle& p = alone[i];
    const auto f = static_cast<float>(i);
    p.SetState(QY_PARTICLE_ALIVE);
    p.m_vPosition =
        QyVector3(5.0f * std::sin(0.37f * f), 5.0f * std::cos(0.23f * f), 5.0f * std::sin(0.11f * f));
    p.m_vVelocity =
        QyVector3(6.0f * std::cos(0.71f * f), 6.0f * std::sin(0.53f * f), 6.0f * std::cos(0.29f * f));
    p.m_fForceMultiplier = 0.5f + 0.01f * f;
    p.m_fSpinRate = 1.0f;
    // Starts away from 0 because a value of 0 after the pass is how the stopped particles are
    // counted below.
    p.m_fAcceleration = 0.25f;
  }
  alone[3].m_vVelocity = QyVector3();  // at rest: no ray
  alone[4].m_vPosition = QyVector3();  // at the shield's centre
  // The copy is taken before either pass runs, so both start from the same particles. Its size
  // does not change again, which keeps the pointers collected from it valid.
  std::vector<QySgBasicParticle> batch = alone;
  std::vector<QySgBasicParticle*> pointers;
  pointers.reserve(kCount);
  for (QySgBasicParticle& p : batch) pointers.push_back(&p);

  const QyParticleAffectorUse use{true, true, true, true, 0};
  // The first draw for this seed is kept as a reference, then the generator is seeded again so
  // that each pass starts at the same point. The draw after a pass shows how far the pass moved
  // the generator: equal draws mean the same position, and one that differs from the reference
  // means that the pass did draw.
  QySRand(7);
  const std::int32_t firstDraw = QyRand();
  QySRand(7);
  for (QySgBasicParticle& p : alone) system->ApplyAffectors(p, use);
  const std::int32_t nextAlone = QyRand();
  QySRand(7);
  system->ApplyAffectors(pointers.data(), kCount, use);
  EXPECT_EQ(QyRand(), nextAlone) << "the same number of random draws";
  EXPECT_NE(nextAlone, firstDraw) << "bounces drew";

  // Comparing bits is stricter than comparing floats: 0.0 and -0.0 are told apart, and two
  // identical not-a-number values count as equal.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  std::uint32_t killed = 0;
  std::uint32_t stopped = 0;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    const QySgBasicParticle& a = alone[i];
    const QySgBasicParticle& b = batch[i];
    EXPECT_EQ(a.m_uiStateWord, b.m_uiStateWord) << i;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(bits((&a.m_vPosition.x)[k]), bits((&b.m_vPosition.x)[k])) << i << " position " << k;
      EXPECT_EQ(bits((&a.m_vVelocity.x)[k]), bits((&b.m_vVelocity.x)[k])) << i << " velocity " << k;
    }
    EXPECT_EQ(bits(a.m_fForceMultiplier), bits(b.m_fForceMultiplier)) << i;
    EXPECT_EQ(bits(a.m_fSpinRate), bits(b.m_fSpinRate)) << i;
    EXPECT_EQ(bits(a.m_fAcceleration), bits(b.m_fAcceleration)) << i;
    killed += a.GetState() == QY_PARTICLE_REMOVE ? 1 : 0;
    stopped += a.m_fAcceleration == 0.0f ? 1 : 0;
  }
  // Guards the comparison itself: if no particle had been killed or stopped, the two passes would
  // agree without those responses ever having run.
  EXPECT_GT(killed, 0u);
  EXPECT_GT(stopped, 0u);
  QyParticleManager* manager = QyParticleManager::Find();
  manager->GetGlobalForces().ReleaseAll();
  manager->GetGlobalCollisions().ReleaseAll();
  system->GetLocalForces().ReleaseAll();
  system->GetLocalAntiCollisions().ReleaseAll();
  system->GetLocalCollisions().ReleaseAll();
}

// The alpha of the first vertex the system's pools write for one particle of
// a type made by `make` (its colour as spawned: every channel 128), with the
// system's colour multiplier alpha at `fade` and the type's colour addend
// alpha at `typeAdd`; -1 when nothing was drawn.
int DrawnAlpha(const ParticleScene& made, float fade, float typeAdd) {
  made.System()->SetColourMulAlpha(fade);
  auto* type = static_cast<QySgParticleNodeBase*>(made.Type());
  type->SetColourAdd(QyfRGBA(0.0f, 0.0f, 0.0f, typeAdd));
  QyPrimManager* prims = QyPrimManager::Find();
  // A new window is begun so that the batch at index 0 read below is one this call to `Render`
  // wrote, not one left from an earlier case.
  prims->BeginWindow();
  made.System()->Render();
  if (prims->GetOpenBatchCount() == 0) return -1;
  QyPrimChunk* chunk = prims->GetOpenBatch(0).GetChunk();
  // Alpha is the top byte of the packed colour: a top byte of 0x40 gives 64, whatever the other
  // three channels hold.
  return static_cast<int>(chunk->Colours()[0] >> 24);
}

struct ParticleKind {
  const char* name;
  QyDefStaticParticleNode* (*make)();
};

// Returns the base class pointer so that every instantiation has the same function type and fits
// the `make` field of the table.
template <class Definition>
QyDefStaticParticleNode* MakeType() {
  return new Definition;
}

// What fades a front-end flame: the system's colour multiplier reaches the
// drawn colour of every particle kind, on top of the type's own multiplier
// and addend (the whole colour is scaled, so a faded-out system draws
// nothing visible whatever its types add).
TEST_F(QySgParticleSystemNodeTest, TheColourMultiplierFadesTheDrawnVerticesOfEveryParticleKind) {
  const ParticleKind kinds[] = {
      {"static quads", &MakeType<QyDefStaticParticleNode>},
      {"basic quads", &MakeType<QyDefBasicParticleNode>},
      {"2D quads", &MakeType<QyDef2DParticleNode>},
      {"death-trigger quads", &MakeType<QyDefDeathTriggerParticleNode>},
      {"orientated quads", &MakeType<QyDefOrientatedParticleNode>},
      {"single-material joined strips", &MakeType<QyDefBasicSingleMatParticleNode>},
      {"lit joined strips", &MakeType<QyDefLitParticleNode>},
      {"tracers", &MakeType<QyDefTracerParticleNode>},
      {"2D tracers", &MakeType<QyDef2DTracerParticleNode>},
      {"refraction", &MakeType<QyDefRefractionParticleNode>},
  };
  struct Case {
    float fade;
    float typeAdd;
    int alpha;
  };
  // A channel of 128 counts as 1.0. The two cases with an addend fix the order of the sums: if it
  // were added after the fade, the fourth would give (0.5 + 0.25) x 128 = 96 and the last 0.25 x
  // 128 = 32 instead of 0.
  const Case cases[] = {
      {1.0f, 0.0f, 128},  // untouched
      {0.5f, 0.0f, 64},   // half faded: 128 / 128 x 0.5 x 128
      {0.0f, 0.0f, 0},    // faded out
      {0.5f, 0.25f, 80},  // (1 + 0.25) x 0.5 x 128: the addend fades too
      {0.0f, 0.25f, 0},   // nothing left of a faded-out type with an addend
  };
  // Refraction particles draw only with a material of their own.
  auto* lens = new QyDefMaterialNode;
  lens->SetName("lens");
  // The material has to be with the manager before the scenes are built, since the refraction type
  // refers to it only by name.
  QyMaterialManagerBase::Find()->AppendDefNode(lens);
  for (const ParticleKind& kind : kinds) {
    // The scene is asked for no types of its own; the callback adds the one under test as a child
    // of the emitter's definition.
    ParticleScene& made = Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      QyDefStaticParticleNode* type = kind.make();
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      if (dynamic_cast<QyDefRefractionParticleNode*>(type)) type->m_strMaterialUIDName = "lens";
    });
    // Spawned directly and never stepped, so the particle keeps its spawn colour and serves all
    // the cases; between them only the system's and the type's colours change.
    made.Emitter()->Spawn(1);
    for (const Case& c : cases) {
      EXPECT_EQ(DrawnAlpha(made, c.fade, c.typeAdd), c.alpha)
          << kind.name << ": system alpha " << c.fade << ", type addend alpha " << c.typeAdd;
    }
  }
}

TEST_F(QySgParticleSystemNodeTest, StoredDefinitionEndsAtItsCatalogueSize) {
  StoredBlockWriter writer;
  // Writing the last 32-bit word makes the block reach its full length; the resize then sets the
  // exact size, whatever the writer appends.
  writer.U32(QyDefParticleSystemNode::STORED_SYSTEM_SIZE - 4, 0);
  std::vector<std::uint8_t> block = writer.Finish();
  block.resize(QyDefParticleSystemNode::STORED_SYSTEM_SIZE);
  EXPECT_EQ(QyDefParticleSystemNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 272u);
  {
    auto* definition = new QyDefParticleSystemNode;
    ASSERT_TRUE(definition->LoadStoredBlock(block));
    QyNodePtr hold(definition);
    EXPECT_TRUE(definition->LoadStoredFields());
  }
  // One 32-bit word short, the block itself is still accepted; it is reading the fields that
  // fails. A caller must therefore check the result of both calls.
  block.resize(block.size() - 4);
  auto* shortDefinition = new QyDefParticleSystemNode;
  ASSERT_TRUE(shortDefinition->LoadStoredBlock(block));
  QyNodePtr shortHold(shortDefinition);
  EXPECT_FALSE(shortDefinition->LoadStoredFields());
}

}  // namespace
