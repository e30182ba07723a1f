/*
 * Checks the emitters in small built scenes. Timing tests step a scene by a fixed delta and count
 * what its static pool gains; placement tests call the Init methods directly on a record; the last
 * ones load definitions from a hand-written stored block. Ranges with equal ends take the chance
 * out of random draws, so exact results can be compared. The particle manager's settings reach
 * beyond one scene, so a test that changes them puts them back.
 */
#include "engine/particles/QySgParticleEmitterNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleEmitterExtendedNode.h"
#include "engine/particles/QySgParticleEmitterRingNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The helpers judge an emitter by its effect on the pool rather than by its internal counters, so
// they hold for the generic and the extended emitter alike.
class QySgParticleEmitterNodeTest : public ParticleWorld {
 protected:
  // A scene whose particles never die of age.
  template <class Configure>
  ParticleScene& Immortal(EmitterKind kind, std::size_t types, Configure&& configure) {
    return Build(kind, types, [&](ParticleScene& made) {
      // Set on each type's definition before the test's own settings are applied. A particle dying
      // during a step would hide a spawned one from the count.
      for (std::size_t i = 0; i < types; ++i) made.TypeDef(i)->m_fMinLife = -1.0f;
      configure(*made.EmitterDef());
    });
  }

  // The particles each step adds.
  static std::vector<std::uint32_t> Added(const ParticleScene& made, float delta, int steps) {
    std::vector<std::uint32_t> added;
    for (int i = 0; i < steps; ++i) {
      const std::uint32_t before = made.StaticPool()->GetCount();
      Step(made, delta);
      // The difference is unsigned, so it relies on the pool not shrinking during a step; immortal
      // particles ensure that.
      added.push_back(made.StaticPool()->GetCount() - before);
    }
    return added;
  }

  // Which type (its registration index) started each particle, in pool order.
  static std::vector<int> Owners(const ParticleScene& made) {
    // Pool order equals starting order as long as no particle has died. One whose owner is not
    // among the scene's types is left out, so it shows up as a list that is too short.
    std::vector<int> owners;
    for (std::uint32_t i = 0; i < made.StaticPool()->GetCount(); ++i) {
      const QySgParticleNodeBase* owner = made.StaticPool()->GetLive(i)->m_pOwner;
      for (std::size_t t = 0; t < made.typeDefs.size(); ++t) {
        if (made.Type(t) == owner) owners.push_back(static_cast<int>(t));
      }
    }
    return owners;
  }

  ScopedThrowingFatalReporter reporter;
};

TEST_F(QySgParticleEmitterNodeTest, ContinuousSpawningCarriesTheFractionAndWaitsOnExactlyOne) {
  ParticleScene& made =
      Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) { e.m_fSpawnRatePps = 6.0f; });
  // Each step is worth 0.25 x 6 = 1.5 particles. The carry reaches exactly 1.0 on steps 2, 4 and
  // 6, which is not above 1, so the extra particle comes one step later. These values are exact in
  // binary, so no rounding blurs the limit. In total 10 of 10.5 particles are out and 0.5 is still
  // carried.
  EXPECT_EQ(Added(made, 0.25f, 7), (std::vector<std::uint32_t>{1, 1, 2, 1, 2, 1, 2}));
}

TEST_F(QySgParticleEmitterNodeTest, BurstsSpawnWholeParticlesUpToTheirNumber) {
  ParticleScene& made = Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) {
    e.m_uiConstantSpawn = 0;
    e.m_fSpawnRatePps = 2.5f;
    e.m_uiNumSpawnings = 3;
    e.m_fSpawnDelay = 1.0f;
  });
  // A burst is floor(2.5) = 2 particles. The countdown goes from 0 to -1, bursts and gains the
  // delay of 1, so it is back at 0 and every step bursts until the third.
  EXPECT_EQ(Added(made, 1.0f, 5), (std::vector<std::uint32_t>{2, 2, 2, 0, 0}));
  EXPECT_EQ(made.Emitter()->GetBurstsDone(), 3u);
  // Trigger starts them again.
  made.Emitter()->Trigger();
  // Trigger sets the number of bursts done back to 0; without that the emitter would stay silent,
  // having used up its three.
  EXPECT_EQ(Added(made, 1.0f, 1), (std::vector<std::uint32_t>{2}));
}

TEST_F(QySgParticleEmitterNodeTest, NothingSpawnsWithoutARateOrWithTheGlobalMultiplierAtZero) {
  ParticleScene& burstWithoutRate = Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) {
    e.m_uiConstantSpawn = 0;
    e.m_fSpawnRatePps = 0.0f;
  });
  // A rate of 0 ends the update before the burst code is reached.
  EXPECT_EQ(Added(burstWithoutRate, 1.0f, 2), (std::vector<std::uint32_t>{0, 0}));
  // Emitters read the multiplier at each update, so it need not be set before a scene is built.
  QyParticleManager::Find()->GlobalSpawnRateMultiplier = 0.0f;
  ParticleScene& continuous =
      Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) { e.m_fSpawnRatePps = 50.0f; });
  ParticleScene& bursts = Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) {
    e.m_uiConstantSpawn = 0;
    e.m_fSpawnRatePps = 5.0f;
  });
  // The product 1 x 50 x 0 is 0, which spawns nothing and leaves no fraction in the carry.
  EXPECT_EQ(Added(continuous, 1.0f, 2), (std::vector<std::uint32_t>{0, 0}));
  // Here floor(5 x 0) = 0 makes an empty burst, which takes a different path from the missing rate
  // above.
  EXPECT_EQ(Added(bursts, 1.0f, 2), (std::vector<std::uint32_t>{0, 0}));
  // Left at 0, it would silence every generic emitter that uses this manager.
  QyParticleManager::Find()->GlobalSpawnRateMultiplier = 1.0f;
}

TEST_F(QySgParticleEmitterNodeTest, SpawnStrategiesPickTheTypes) {
  struct Case {
    const char* what;
    std::uint32_t strategy;
    std::size_t types;
    std::uint32_t count;
    std::vector<int> owners;
    // Checked as well because Spawn itself may rewrite the definition's strategy.
    std::uint32_t strategyAfter;
  };
  // With two types, Ping-Pong starts type 0 and switches to Sequential without moving the cursor,
  // so type 0 starts again before type 1. With four, neither end is repeated when the direction
  // turns. "All" gives three particles per count, hence six for 2. An unknown value acts as
  // Sequential but is kept in the definition.
  const Case cases[] = {
      {"Sequential", 0, 3, 4, {0, 1, 2, 0}, 0},
      {"All, last registered first", 3, 3, 2, {2, 1, 0, 2, 1, 0}, 3},
      {"Ping-Pong with four", 1, 4, 10, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, 1},
      {"Ping-Pong with two turns Sequential", 1, 2, 3, {0, 0, 1}, 0},
      {"unknown values are Sequential", 7, 2, 3, {0, 1, 0}, 7},
  };
  for (const Case& c : cases) {
    ParticleScene& made = Immortal(EmitterKind::Generic, c.types,
                                   [&](QyDefParticleEmitterNode& e) { e.m_uiSpawnStrategy = c.strategy; });
    // Calling Spawn directly leaves out rate, carry and delays, so exactly `count` turns are
    // taken.
    made.Emitter()->Spawn(c.count);
    EXPECT_EQ(Owners(made), c.owners) << c.what;
    EXPECT_EQ(made.EmitterDef()->m_uiSpawnStrategy, c.strategyAfter) << c.what;
  }
  ParticleScene& random =
      Immortal(EmitterKind::Generic, 3, [](QyDefParticleEmitterNode& e) { e.m_uiSpawnStrategy = 2; });
  random.Emitter()->Spawn(30);
  // The picks cannot be predicted, so only their total is compared.
  EXPECT_EQ(random.StaticPool()->GetCount(), 30u);
  EXPECT_EQ(random.Emitter()->GetTypeCursor(), 0);  // the cursor is not used
}

TEST_F(QySgParticleEmitterNodeTest, PositionsComeFromTheBoxInTheEmittersSpace) {
  ParticleScene& made = Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) {
    // Equal corners reduce the box to a single point.
    e.m_vPosMin = QyVector3(1.0f, 2.0f, 3.0f);
    e.m_vPosMax = QyVector3(1.0f, 2.0f, 3.0f);
  });
  QySgParticleEmitterNode* emitter = made.Emitter();
  QyMatrix44& world = *emitter->GetWorldMatrixForWrite();
  world.m[0][0] = 2.0f;  // x doubled
  // Row 3 of the matrix holds the translation.
  world.m[3][0] = 10.0f;
  QySgStaticParticle record;
  emitter->InitPosition(&record);
  EXPECT_EQ(record.GetState(), QY_PARTICLE_ALIVE);
  // In emitter space, which is on by default, x is 1 x 2 + 10 = 12; y keeps its 2 because only row
  // 0 was scaled.
  EXPECT_EQ(record.m_vPosition.x, 12.0f);
  EXPECT_EQ(record.m_vPosition.y, 2.0f);
  made.EmitterDef()->m_uiEmitterSpace = 0;  // only moved
  emitter->InitPosition(&record);
  // Without emitter space the scale is ignored: 1 + 10 = 11.
  EXPECT_EQ(record.m_vPosition.x, 11.0f);
}

TEST_F(QySgParticleEmitterNodeTest, VelocityIsANormalisedDirectionTimesTheSpeedSpreadOverTheFrame) {
  ParticleScene& made = Immortal(EmitterKind::Generic, 1, [](QyDefParticleEmitterNode& e) {
    e.m_vDirMin = QyVector3(0.0f, 3.0f, 0.0f);
    e.m_vDirMax = QyVector3(0.0f, 3.0f, 0.0f);
    e.m_fVelMin = 2.0f;
    e.m_fVelMax = 2.0f;
  });
  // Kept different from 1 so that the result shows the multiplier was applied.
  made.Emitter()->SetSpawnVelocityMultiplier(1.5f);
  Step(made, 0.0f);  // a step of 0: no spread
  QyWindowManagerBase::SetFrameDelta(0.5f);
  QySgBasicParticle record;
  // InitVelocity adds to the age, so it needs a known start.
  record.m_fAge = 0.0f;
  made.Emitter()->InitVelocity(&record);
  // The direction (0, 3, 0) is normalised to length 1, then multiplied by 2 x 1.5 = 3. Without the
  // normalising it would be 9.
  EXPECT_FLOAT_EQ(record.m_vVelocity.y, 3.0f);
  EXPECT_EQ(record.m_vVelocity.x, 0.0f);
  // Moved along its path by the part of the frame it was born before.
  EXPECT_FLOAT_EQ(record.m_vPosition.y, 3.0f * record.m_fAge);
  EXPECT_LT(record.m_fAge, 0.5f);
  // A zero direction stays unnormalised: no speed.
  made.EmitterDef()->m_vDirMax = made.EmitterDef()->m_vDirMin = QyVector3();
  made.Emitter()->InitVelocity(&record);
  EXPECT_EQ(record.m_vVelocity.y, 0.0f);
}

TEST_F(QySgParticleEmitterNodeTest, TheRingPlacesParticlesOnItsArc) {
  ParticleScene& made = Build(EmitterKind::Ring, 1, [](ParticleScene& m) {
    auto* ring = static_cast<QyDefParticleEmitterRingNode*>(m.EmitterDef());
    // Equal angles shrink the arc to one point, at angle 0 on the x axis.
    ring->m_fRingStartAngle = 0.0f;
    ring->m_fRingEndAngle = 0.0f;
    ring->m_fRadius = 2.0f;
    ring->m_vPosMin = QyVector3(0.0f, 0.0f, 0.5f);
    ring->m_vPosMax = QyVector3(0.0f, 0.0f, 0.5f);
  });
  QySgBasicParticle record;
  record.m_fAge = 0.0f;
  made.Emitter()->InitVelocity(&record);
  // The radius of 2 gives x, while z comes from the definition's box.
  EXPECT_FLOAT_EQ(record.m_vPosition.x, 2.0f);
  EXPECT_FLOAT_EQ(record.m_vPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(record.m_vPosition.z, 0.5f);
  EXPECT_EQ(record.GetState(), QY_PARTICLE_ALIVE);
  // The age gains the bare random fraction.
  EXPECT_GE(record.m_fAge, 0.0f);
  EXPECT_LT(record.m_fAge, 1.0f);
  // A factor of 2 on the radius of 2 moves the point to x = 4. The age is not compared again,
  // since the second call adds to it and it may pass 1.
  static_cast<QySgParticleEmitterRingNode*>(made.Emitter())->m_fRadiusMul = 2.0f;
  made.Emitter()->InitVelocity(&record);
  EXPECT_FLOAT_EQ(record.m_vPosition.x, 4.0f);
  // A ring without a particle system is refused by its definition.
  QyNodePtr orphan;
  made.EmitterDef()->CreateInstance(orphan, 0, "orphan", nullptr);
  EXPECT_FALSE(orphan);
}

TEST_F(QySgParticleEmitterNodeTest, ResetAndTriggerRestartTheTiming) {
  ParticleScene& made = Immortal(EmitterKind::Generic, 2, [](QyDefParticleEmitterNode& e) {
    e.m_fSpawnRatePps = 10.0f;
    e.m_fInitialSpawnDelay = 0.5f;
  });
  QySgParticleEmitterNode* emitter = made.Emitter();
  // With two types, one sequential start moves the cursor from 0 to 1, which makes it visible that
  // Reset keeps it.
  emitter->Spawn(1);
  EXPECT_EQ(emitter->GetTypeCursor(), 1);
  EXPECT_EQ(emitter->Reset(), 1);
  EXPECT_EQ(emitter->GetTypeCursor(), 1);  // kept
  // The spawn above had started a particle of this type; Reset passes the reset on to the types.
  EXPECT_EQ(made.Type(0)->GetLiveCount(), 0);
  EXPECT_FLOAT_EQ(emitter->GetInitialDelayCountdown(), 0.5f);
  EXPECT_EQ(emitter->GetSpawnCarry(), 0.0f);
  EXPECT_EQ(emitter->Trigger(), 1);
  EXPECT_FLOAT_EQ(emitter->GetInitialDelayCountdown(), 0.5f);
  EXPECT_EQ(emitter->GetBurstCountdown(), 0.0f);
}

TEST_F(QySgParticleEmitterNodeTest, TheExtendedEmitterRunsCyclesAndIgnoresTheSwitch) {
  ParticleScene& made = Immortal(EmitterKind::Extended, 1, [](QyDefParticleEmitterNode& e) {
    // The cast is valid because the scene was built with the extended kind.
    auto& extended = static_cast<QyDefParticleEmitterExtendedNode&>(e);
    extended.m_fSpawnRatePps = 10.0f;
    extended.m_fEmitterLifetime = 0.0f;
    extended.m_uiConstantSpawn = 0;
    extended.m_uiNumSpawnings = 2;
    extended.m_fSpawnDelay = 1.0f;
  });
  // Lifetime 0: each expiry of the countdown gives one step's worth.
  EXPECT_EQ(Added(made, 0.5f, 6), (std::vector<std::uint32_t>{5, 5, 0, 0, 0, 0}));
  auto* emitter = static_cast<QySgParticleEmitterExtendedNode*>(made.Emitter());
  EXPECT_EQ(emitter->GetBurstsDone(), 2u);
  // Also sets the bursts done back to 0; with both cycles used up, the update below would have
  // nothing to start.
  emitter->Reset();
  EXPECT_EQ(emitter->m_fEmitterAge, 0.0f);
  // It spawns while particles are switched off; the frozen pool keeps them.
  QyParticleManager::Find()->m_uiDisableParticles = 1;
  const std::uint32_t before = made.StaticPool()->GetCount();
  // Calls only the emitter's update, so the growth of the pool comes from it alone.
  made.Emitter()->Update();
  EXPECT_GT(made.StaticPool()->GetCount(), before);
  QyParticleManager::Find()->m_uiDisableParticles = 0;
}

TEST_F(QySgParticleEmitterNodeTest, SpawnCountsAreKeptToTheirRange) {
  // NaN, 1.0e12 and infinity do not fit an integer, and a plain C++ cast of them would be
  // undefined, so these lines check the guarded conversion as well as the limits.
  EXPECT_EQ(QyParticleSpawnCount(std::numeric_limits<float>::quiet_NaN()), 0u);
  EXPECT_EQ(QyParticleSpawnCount(-3.0f), 0u);
  EXPECT_EQ(QyParticleSpawnCount(2.9f), 2u);
  EXPECT_EQ(QyParticleSpawnCount(1.0e12f), 65536u);
  EXPECT_EQ(QyParticleSpawnCount(std::numeric_limits<float>::infinity()), 65536u);
}

// A stored emitter block of `size` bytes with its fields set.
std::vector<std::uint8_t> StoredEmitter(std::uint32_t size) {
  StoredBlockWriter writer;
  writer.U32(QyDefParticleEmitterNode::STORED_CONSTANT_SPAWN, 0);
  writer.U32(QyDefParticleEmitterNode::STORED_SPAWN_RATE, std::bit_cast<std::uint32_t>(2.5f));
  writer.U32(QyDefParticleEmitterNode::STORED_SPAWN_STRATEGY, 3);
  // The largest unsigned value shows that the field is not read as signed or cut down.
  writer.U32(QyDefParticleEmitterNode::STORED_NUM_SPAWNINGS, 0xFFFFFFFFu);
  // An offset of 8 bytes skips two floats and reaches the vector's z.
  writer.U32(QyDefParticleEmitterNode::STORED_POS_MAX + 8, std::bit_cast<std::uint32_t>(4.0f));
  writer.U32(QyDefParticleEmitterNode::STORED_DIR_MAX + 8, std::bit_cast<std::uint32_t>(-1.0f));
  writer.U32(QyDefParticleEmitterRingNode::STORED_RADIUS, std::bit_cast<std::uint32_t>(2.0f));
  writer.U32(QyDefParticleEmitterRingNode::STORED_END_ANGLE, std::bit_cast<std::uint32_t>(1.5f));
  std::vector<std::uint8_t> block = writer.Finish();
  // Cuts the block to the requested length or fills it up with zero bytes.
  block.resize(size);
  return block;
}

// Loads a new definition from a stored block of `size` bytes; the handle is
// taken after loading, as for every loaded object.
template <class Definition>
QyNodePtr Load(std::uint32_t size, bool expected) {
  auto* definition = new Definition;
  // Taking in the block succeeds even when it is too short; only reading its fields, further down,
  // reports that.
  EXPECT_TRUE(definition->LoadStoredBlock(StoredEmitter(size)));
  QyNodePtr hold(definition);
  EXPECT_EQ(definition->LoadStoredFields(), expected) << size;
  return hold;
}

// Each definition is tried with four bytes, one field, less than its size, which must fail, and
// with exactly its size, which must load.
TEST_F(QySgParticleEmitterNodeTest, StoredDefinitionsEndAtTheirCatalogueSizes) {
  EXPECT_EQ(QyDefParticleEmitterNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 492u);
  EXPECT_EQ(QyDefParticleEmitterRingNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 504u);
  EXPECT_EQ(QyDefParticleEmitterExtendedNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 504u);
  Load<QyDefParticleEmitterNode>(488, false);
  Load<QyDefParticleEmitterRingNode>(500, false);
  Load<QyDefParticleEmitterExtendedNode>(500, false);

  // The handle has to outlive the plain pointer taken from it, as it keeps the definition alive.
  const QyNodePtr generic = Load<QyDefParticleEmitterNode>(492, true);
  auto* emitter = static_cast<QyDefParticleEmitterNode*>(generic.Get());
  EXPECT_EQ(emitter->m_uiConstantSpawn, 0u);
  EXPECT_EQ(emitter->m_fSpawnRatePps, 2.5f);
  EXPECT_EQ(emitter->m_uiSpawnStrategy, 3u);
  EXPECT_EQ(emitter->m_uiNumSpawnings, 0xFFFFFFFFu);
  EXPECT_EQ(emitter->m_vPosMax.z, 4.0f);
  EXPECT_EQ(emitter->m_vDirMax.z, -1.0f);

  const QyNodePtr ringHeld = Load<QyDefParticleEmitterRingNode>(504, true);
  auto* ring = static_cast<QyDefParticleEmitterRingNode*>(ringHeld.Get());
  EXPECT_EQ(ring->m_fRadius, 2.0f);
  EXPECT_EQ(ring->m_fRingEndAngle, 1.5f);
  // Shows that the ring also reads the fields it shares with the generic emitter.
  EXPECT_EQ(ring->m_fSpawnRatePps, 2.5f);

  const QyNodePtr extendedHeld = Load<QyDefParticleEmitterExtendedNode>(504, true);
  auto* extended = static_cast<QyDefParticleEmitterExtendedNode*>(extendedHeld.Get());
  EXPECT_EQ(extended->m_fEmitterLifetime, 2.0f);  // the same offset as the ring's radius
  // This field lies where the ring keeps its end angle, so the bits of the float 1.5 are read as
  // an integer.
  EXPECT_EQ(extended->m_uiSpawnVelocityStrategy, std::bit_cast<std::uint32_t>(1.5f));
}

}  // namespace
