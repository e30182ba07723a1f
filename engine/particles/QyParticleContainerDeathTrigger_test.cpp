/*
 * Drives a pool of death-trigger particles through removals and counts what their triggers do to
 * named nodes. Spawn builds a scene with one type, Target lists a counting node with the particle
 * manager, the type's name slots point at it, and Update runs one pass of the pool. The tests
 * cover the ways a record is removed, placing and updating of the target, late and repeated name
 * lookup, and triggers that reach back into the particle's own system or emitter. Targets stay
 * listed with the manager until TearDownTargets, so a test that reuses a name has to call it in
 * between.
 */
#include "engine/particles/QyParticleContainerDeathTrigger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/particles/QyDefDeathTriggerParticleNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgDeathTriggerParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A transform node that counts its triggers and updates and remembers
// where it was placed when triggered.
class CountingTarget : public QySgTransformNode {
 public:
  // Notes the world x before calling the base, so a test can tell whether the node had already
  // been placed when it was triggered.
  int Trigger() override {
    ++triggers;
    placedX = GetWorldMatrix().m[3][0];
    return QySgTransformNode::Trigger();
  }
  void Update() override { ++updates; }
  int triggers = 0;
  int updates = 0;
  float placedX = -1.0f;
};

class QyParticleContainerDeathTriggerTest : public ParticleWorld {
 protected:
  // The targets go first, while the particle manager can still be found to take them off its list.
  void TearDown() override {
    TearDownTargets();
    ParticleWorld::TearDown();
  }
  // `n` particles of one death-trigger type at x = their index, resting.
  void Spawn(std::uint32_t n) {
    made = &Build(EmitterKind::Generic, 0, [&](ParticleScene& built) {
      auto* type = new QyDefDeathTriggerParticleNode;
      built.typeDefs.emplace_back(type);
      built.EmitterDef()->AddChild(type);
      type->m_fMinLife = type->m_fMaxLife = -1.0f;
      // Zero speed keeps the particles at the positions set below, which the placing test relies
      // on.
      built.EmitterDef()->m_fVelMin = built.EmitterDef()->m_fVelMax = 0.0f;
    });
    made->Emitter()->Spawn(n);
    ASSERT_EQ(Pool().GetCount(), n);
    for (std::uint32_t i = 0; i < n; ++i)
      Pool().GetLive(i)->m_vPosition = QyVector3(static_cast<float>(i), 0, 0);
  }
  // A counting transform node named `name` among the particle manager's.
  CountingTarget* Target(const char* name) {
    auto* node = new CountingTarget;
    // Holds a reference of the fixture's own, so the counters can be read and the node taken off
    // the manager's list later.
    listed.emplace_back(node);
    node->SetName(name);
    QyParticleManager::Find()->AppendSgNode(node);
    return node;
  }
  QyParticleContainerDeathTrigger& Pool() const {
    return *static_cast<QyParticleContainerDeathTrigger*>(
        made->System()->GetPool(QyParticleContainerDeathTrigger::GetDeathTriggerIndex()));
  }
  void TearDownTargets() {
    // Unlists each node before the clear below drops the fixture's references.
    for (QyNodePtr& node : listed)
      QyParticleManager::Find()->RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    listed.clear();
  }
  QySgDeathTriggerParticleNode& Type() const {
    return *static_cast<QySgDeathTriggerParticleNode*>(made->Type());
  }
  // Calls the pool directly instead of updating the system, so nothing but the pool's own pass
  // runs.
  void Update(float delta = 0.01f) {
    QyWindowManagerBase::SetFrameDelta(delta);
    Pool().UpdateAll(made->System());
  }

  ScopedThrowingFatalReporter reporter;
  ParticleScene* made = nullptr;
  std::unique_ptr<QyManagerBase> extra;
  QyNodePtr extraNode;
  std::vector<QyNodePtr> listed;
};

TEST_F(QyParticleContainerDeathTriggerTest, EveryKindOfRemovalFiresTheTriggers) {
  struct Case {
    const char* what;
    void (*prepare)(QySgBasicParticle&);
  };
  const Case cases[] = {
      {"end of life", [](QySgBasicParticle& p) { p.m_fLife = 0.005f, p.m_fDeathDuration = 0.0f; }},
      {"end of dying",
       [](QySgBasicParticle& p) {
         p.SetState(QY_PARTICLE_DYING), p.m_fDeathDuration = 0.005f, p.m_fAge = 0.0f;
       }},
      {"killed (a collision's Kill)", [](QySgBasicParticle& p) { p.SetState(QY_PARTICLE_REMOVE); }},
  };
  for (const Case& c : cases) {
    Spawn(1);
    CountingTarget* target = Target("Spark");
    // Uses a slot in the middle, so unset slots before it must not stop the search.
    Type().m_strTriggerNodes[2] = "Spark";
    c.prepare(*Pool().GetLive(0));
    // One pass moves the record to the remove state and the next takes it out and fires, so three
    // frames are enough for each case.
    for (int frame = 0; frame < 3 && Pool().GetCount() > 0; ++frame) Update();
    EXPECT_EQ(Pool().GetCount(), 0u) << c.what;
    EXPECT_EQ(target->triggers, 1) << c.what;
    // The owner's count has to drop along with the record, or the type would seem to have live
    // particles for good.
    EXPECT_EQ(Type().GetLiveCount(), 0) << c.what;
    TearDownTargets();
  }
  // A system Reset empties the pool without setting anything off.
  Spawn(3);
  CountingTarget* target = Target("Spark");
  Type().m_strTriggerNodes[0] = "Spark";
  // One record is already due for removal when the reset comes, so a reset that ran the removal
  // path would fire here.
  Pool().GetLive(1)->SetState(QY_PARTICLE_REMOVE);
  made->System()->Reset();
  EXPECT_EQ(Pool().GetCount(), 0u);
  Update();
  EXPECT_EQ(target->triggers, 0);
}

TEST_F(QyParticleContainerDeathTriggerTest, PlacingIsOnlyForExactlyOneAndTheLastRemovalWins) {
  for (const std::uint32_t place : {1u, 2u}) {
    Spawn(5);
    CountingTarget* target = Target("Spark");
    // A start value that no particle can give, since their x runs from 0 to 4. Finding it
    // unchanged proves that nothing was placed.
    target->GetWorldMatrixForWrite()->m[3][0] = -7.0f;
    Type().m_strTriggerNodes[0] = "Spark";
    Type().m_uiPlaceTriggerNode = place;
    Type().m_uiUpdateTriggerNode = 1;
    for (std::uint32_t i = 0; i < 5; ++i) Pool().GetLive(i)->SetState(QY_PARTICLE_REMOVE);
    // A record moved into a removed one's place waits for the next pass.
    Update();
    // The pass kills at slots 0, 1 and 2 while records from the end move into the gaps, so 5
    // become 2. The following passes leave 1 and then 0.
    EXPECT_EQ(Pool().GetCount(), 2u);
    // The bound keeps a pool that stops shrinking from hanging the test.
    for (int pass = 0; pass < 5 && Pool().GetCount() > 0; ++pass) Update();
    EXPECT_EQ(Pool().GetCount(), 0u);
    EXPECT_EQ(target->triggers, 5) << place;
    EXPECT_EQ(target->updates, 5) << place;
    if (place == 1) {
      // Equal values mean the position was already in place when Trigger ran and was not changed
      // by the update after it.
      EXPECT_EQ(target->GetWorldMatrix().m[3][0], target->placedX) << "placed before the trigger";
      EXPECT_NE(target->placedX, -7.0f);
    } else {
      EXPECT_EQ(target->placedX, -7.0f) << "2 means off";
    }
    TearDownTargets();
  }
}

// A name that finds nothing yet is found once its node exists; a node that
// is not a transform node is skipped and the others fire; clearing the pool
// fires nothing.
TEST_F(QyParticleContainerDeathTriggerTest, NamesResolveLazilyAndOnlyToTransformNodes) {
  Spawn(3);
  Type().m_strTriggerNodes[0] = "Later";
  Type().m_strTriggerNodes[1] = "Plain";
  Type().m_strTriggerNodes[4] = "Spark";
  auto* plain = new QySgNode;
  listed.emplace_back(plain);
  plain->SetName("Plain");
  QyParticleManager::Find()->AppendSgNode(plain);
  CountingTarget* spark = Target("Spark");
  // Looks the names up while no node called "Later" exists, so the later success has to come from
  // a new lookup.
  Type().PostCreate();
  EXPECT_FALSE(Type().GetTriggerNode(0));
  EXPECT_FALSE(Type().GetTriggerNode(1)) << "not a transform node";
  // Two of the three named slots are unresolved at this removal, and neither may keep the third
  // from firing.
  Pool().GetLive(0)->SetState(QY_PARTICLE_REMOVE);
  Update();
  EXPECT_EQ(spark->triggers, 1);
  CountingTarget* later = Target("Later");
  // Slot 0 holds another record by now, since the first one has left the pool.
  Pool().GetLive(0)->SetState(QY_PARTICLE_REMOVE);
  Update();
  EXPECT_EQ(later->triggers, 1) << "found once it exists";
  EXPECT_EQ(spark->triggers, 2);
  // Two of the three records were removed above, so the clear drops the one that is left.
  EXPECT_EQ(Pool().Clear(), 1);
  EXPECT_EQ(spark->triggers, 2) << "no trigger when the pool is cleared";
}

// A name that found nothing is not looked up again until the runtime nodes
// or names change; every change that could make it findable does: a node
// added, a node renamed, the trigger's own name changed, a manager
// registered, and a node of another kind removed for a transform node.
TEST_F(QyParticleContainerDeathTriggerTest, AMissedNameIsFoundAfterEveryChangeThatCouldFindIt) {
  // A single particle serves every case: each one removes it and spawns a replacement at its end.
  Spawn(1);
  struct Case {
    const char* what;
    std::function<CountingTarget*(QySgDeathTriggerParticleNode&)> change;
  };
  const Case cases[] = {
      {"a node added", [&](QySgDeathTriggerParticleNode&) { return Target("Ember"); }},
      {"a node renamed",
       [&](QySgDeathTriggerParticleNode&) {
         CountingTarget* node = Target("Cinder");
         // This lookup misses after the node was added, so the addition is used up and only the
         // rename can make the name findable.
         EXPECT_FALSE(Type().GetTriggerNode(0)) << "another name";
         node->SetName("Ember");
         return node;
       }},
      {"the trigger's name changed",
       [&](QySgDeathTriggerParticleNode& type) {
         CountingTarget* node = Target("Ash");
         // The same precaution: the miss is recorded with the node already listed, which leaves
         // the change of the slot's name as the only cause.
         EXPECT_FALSE(type.GetTriggerNode(0));
         type.m_strTriggerNodes[0] = "Ash";
         return node;
       }},
      {"a manager registered",
       [&](QySgDeathTriggerParticleNode&) {
         auto* node = new CountingTarget;
         node->SetName("Ember");
         // The manager and its node belong to the fixture because they must outlive this function
         // until the particle fires.
         extra = std::make_unique<QyManagerBase>();  // registers itself
         extraNode.Reset(node);
         extra->AppendSgNode(node);
         return node;
       }},
      {"a node of another kind removed for a transform node",
       [&](QySgDeathTriggerParticleNode& type) {
         auto* plain = new QySgNode;
         listed.emplace_back(plain);
         plain->SetName("Ember");
         QyParticleManager::Find()->AppendSgNode(plain);
         // The name matches here but the kind does not, and this counts as a miss like an unknown
         // name.
         EXPECT_FALSE(type.GetTriggerNode(0)) << "not a transform node";
         QyParticleManager::Find()->RemoveSgNode(plain);
         return Target("Ember");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type().m_strTriggerNodes[0] = "Ember";
    Type().PostCreate();
    // Repeats the lookup so that the change below meets a miss already remembered, not a first
    // search.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Type().GetTriggerNode(0));
    CountingTarget* found = c.change(Type());
    Pool().GetLive(0)->SetState(QY_PARTICLE_REMOVE);
    Update();
    EXPECT_EQ(found->triggers, 1);
    // The removal emptied the pool, and the next case needs a particle to remove.
    made->Emitter()->Spawn(1);
    ASSERT_EQ(Pool().GetCount(), 1u);
    // The order matters: the node leaves the extra manager, then the manager goes, and only then
    // is the node's reference dropped.
    if (extra) extra->RemoveSgNode(static_cast<QySgNode*>(extraNode.Get()));
    extra.reset();
    extraNode.Release();
    // Without this, the "Ember" of one case would still be listed and the next case would find it
    // before its change.
    TearDownTargets();
  }
}

// A trigger naming the particle's own system, updated at once, re-enters
// the system's update: it returns at once, so the removal fires once.
TEST_F(QyParticleContainerDeathTriggerTest, TriggeringTheOwnSystemEnds) {
  Spawn(2);
  made->System()->SetName("Fountain");
  Type().m_strTriggerNodes[0] = "Fountain";
  Type().m_uiUpdateTriggerNode = 1;
  Type().m_uiPlaceTriggerNode = 0;
  Pool().GetLive(0)->SetState(QY_PARTICLE_REMOVE);
  QyWindowManagerBase::SetFrameDelta(0.01f);
  // Goes through the system rather than the pool alone, because it is the system's update that has
  // to turn away the nested call.
  made->System()->Update();
  EXPECT_EQ(Pool().GetCount(), 1u);
  EXPECT_EQ(Type().GetLiveCount(), 1);
}

// A trigger that is the emitter of this pool spawns into it while the
// removal runs: the pool grows, and the removal has already left it.
TEST_F(QyParticleContainerDeathTriggerTest, AnEmitterTriggerGrowingThePoolDuringRemoval) {
  Spawn(16);
  // The pool is exactly full, so after one removal a single slot is free and a larger spawn has to
  // grow it.
  ASSERT_EQ(Pool().GetCapacity(), 16u);
  made->Emitter()->SetName("Spout");
  // At 1,000 per second the update of 0.1 seconds below asks for about 100 particles.
  made->EmitterDef()->m_fSpawnRatePps = 1000.0f;
  Type().m_strTriggerNodes[0] = "Spout";
  Type().m_uiUpdateTriggerNode = 1;
  // Placing is off, so the emitter stays where it is and only its update matters.
  Type().m_uiPlaceTriggerNode = 0;
  Pool().GetLive(3)->SetState(QY_PARTICLE_REMOVE);
  Update(0.1f);
  EXPECT_GT(Pool().GetCapacity(), 16u) << "grown while removing";
  // The removal alone would leave 15, so a higher count shows that the trigger spawned.
  EXPECT_GT(Pool().GetCount(), 15u);
  EXPECT_EQ(static_cast<std::uint32_t>(Type().GetLiveCount()), Pool().GetCount());
  // A kill moves records and growth adds new ones, and after both every record must still know its
  // own slot.
  for (std::uint32_t i = 0; i < Pool().GetCount(); ++i) EXPECT_EQ(Pool().GetLive(i)->GetIndex(), i);
}

TEST_F(QyParticleContainerDeathTriggerTest, TheStoredDefinitionIsTheBasicOneAtItsCatalogueSize) {
  // The type adds nothing to the stored size of the basic definition, so a basic field offset can
  // be used to fill its block.
  EXPECT_EQ(QyDefDeathTriggerParticleNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 612u);
  const std::vector<StoredWord> words = {{QyDefBasicParticleNode::STORED_ACC_MAX, StoredFloat(3.0f)}};
  auto* definition = new QyDefDeathTriggerParticleNode;
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(612, words)));
  EXPECT_EQ(definition->m_fAccMax, 3.0f);
  std::vector<std::uint8_t> block = StoredParticleDef(612, words);
  // One four-byte word short of the full size, which the decoder must refuse.
  block.resize(608);
  auto* shortOne = new QyDefDeathTriggerParticleNode;
  QyNodePtr holdShort(shortOne);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
}

}  // namespace
