#include "engine/particles/QySgParticleSystemNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingParticleAffectors.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgParticleSystemNodeTest : public ParticleWorld {
 protected:
  // A continuous emitter of `rate` particles per second.
  ParticleScene& Spawning(float rate) {
    return Build(EmitterKind::Generic, 1,
                 [rate](ParticleScene& made) { made.EmitterDef()->m_fSpawnRatePps = rate; });
  }

  ScopedThrowingFatalReporter reporter;
};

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

TEST_F(QySgParticleSystemNodeTest, TheSystemAdvancesAfterItsSubtreeAndAges) {
  ParticleScene& made = Spawning(10.0f);  // one particle per 0.1 s step
  Step(made, 0.1f);
  ASSERT_EQ(made.StaticPool()->GetCount(), 1u);
  // Spawned by the emitter, then advanced by the system in the same frame.
  EXPECT_FLOAT_EQ(made.StaticPool()->GetLive(0)->m_fAge, 0.1f);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.1f);
  EXPECT_EQ(made.Type()->GetLiveCount(), 1);
  // A disabled system neither spawns nor advances.
  made.System()->SetBaseFlags(made.System()->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  Step(made, 0.1f);
  EXPECT_EQ(made.StaticPool()->GetCount(), 1u);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.1f);
}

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
  made.System()->Render();
  EXPECT_EQ(prims->GetOpenBatchCount(), batches);
  QyParticleManager::Find()->m_uiDisableParticles = 0;
  Step(made, 0.1f);
  EXPECT_FLOAT_EQ(made.System()->GetAccumulatedTime(), 0.2f);
  EXPECT_FLOAT_EQ(made.StaticPool()->GetLive(0)->m_fAge, 0.2f);
}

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
  system->SetColourMul(QyfRGBA(0.25f, 0.5f, 0.75f, 1.0f));
  system->SetColourMulAlpha(0.5f);
  system->Reset();
  const QyfRGBA faded = system->GetColourMul();
  EXPECT_EQ(faded.r, 0.25f);
  EXPECT_EQ(faded.g, 0.5f);
  EXPECT_EQ(faded.b, 0.75f);
  EXPECT_EQ(faded.a, 0.5f);
}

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
    EXPECT_NEAR(made.System()->GetAccumulatedTime(), c.age, 1e-5f) << c.what;
    EXPECT_EQ(made.StaticPool()->GetCount(), c.particles) << c.what;
    EXPECT_FALSE(made.System()->IsPreRolling()) << c.what;
  }
  // A quotient beyond the limit runs the limit's steps (and never hangs).
  ParticleScene& quiet = Spawning(0.0f);
  quiet.System()->PreRoll(1.0e12f, 1.0f);
  EXPECT_FLOAT_EQ(quiet.System()->GetAccumulatedTime(), 100000.0f);
  EXPECT_EQ(quiet.System()->GetPreRollStep(), 1.0f);
}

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
  system->ApplyAffectors(particle, QyParticleAffectorUse{true, true, true, true, 1});
  // Only the last global collision acts; the local shield keeps the local
  // collision from testing the particle.
  EXPECT_EQ(log, (AffectorLog{"g2", "g0", "l1", "l0", "ga1", "ga0", "gc1", "la0"}));

  struct Case {
    const char* what;
    QyParticleAffectorUse use;
    AffectorLog expected;
  };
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
  system->OnRelease();
}

TEST_F(QySgParticleSystemNodeTest, StoredDefinitionEndsAtItsCatalogueSize) {
  StoredBlockWriter writer;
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
  block.resize(block.size() - 4);
  auto* shortDefinition = new QyDefParticleSystemNode;
  ASSERT_TRUE(shortDefinition->LoadStoredBlock(block));
  QyNodePtr shortHold(shortDefinition);
  EXPECT_FALSE(shortDefinition->LoadStoredFields());
}

}  // namespace
