/*
 * Checks which particles an anti-collision sphere shields and from which collisions. The fixture
 * builds nodes through Make, which places, enables and updates them, and At supplies particles on
 * the z axis, so a particle's height is its distance from a volume at the origin. The tests cover
 * the surface, the disabled and paused states, a volume not yet updated, local against global
 * scope, and the decoding of the stored definition.
 */
#include "engine/particles/QySgParticleAntiCollisionSphere.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleCollBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgParticleAntiCollisionSphereTest : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    // With a frame delta of 1, the velocity of -4 that At gives amounts to 4 units down the z axis
    // in one frame.
    QyWindowManagerBase::SetFrameDelta(1.0f);
  }
  // An instance of `definition` (kept) under `parent` at height z, updated.
  QySgNode* Make(QyDefNode* definition, QySgNode* parent, float z) {
    // The fixture's list holds a reference to the definition for the rest of the test.
    definitions.emplace_back(definition);
    auto* node = static_cast<QySgTransformNode*>(Place(definition, parent));
    node->GetLocalMatrixForWrite()->m[3][2] = z;
    // The height was written to the local matrix only; the change is passed on before Update,
    // which works from the world matrix.
    node->PropagateChange(0);
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    node->Update();
    return node;
  }
  QySgParticleAntiCollisionSphere* Volume(QySgNode* parent, float radius, float z = 0.0f) {
    auto* d = new QyDefParticleAntiCollisionSphere;
    d->m_fRadius = radius;
    return static_cast<QySgParticleAntiCollisionSphere*>(Make(d, parent, z));
  }
  static QySgBasicParticle At(float z) {
    QySgBasicParticle p;
    p.SetState(QY_PARTICLE_ALIVE);
    p.m_vPosition = QyVector3(0.0f, 0.0f, z);
    p.m_vVelocity = QyVector3(0.0f, 0.0f, -4.0f);
    return p;
  }

  ScopedThrowingFatalReporter reporter;
  std::vector<QyNodePtr> definitions;
};

TEST_F(QySgParticleAntiCollisionSphereTest, ParticlesStrictlyInsideAreShieldedEvenWhileDisabled) {
  // With radius 2, the heights 1, 2 and 3 fall inside, on and outside the sphere.
  QySgParticleAntiCollisionSphere* volume = Volume(nullptr, 2.0f);
  ASSERT_EQ(QyParticleManager::Find()->GetGlobalAntiCollisions().GetCount(), 1);
  EXPECT_EQ(volume->GetOwnerSystem(), nullptr);
  QySgBasicParticle inside = At(1.0f);
  QySgBasicParticle surface = At(2.0f);
  QySgBasicParticle outside = At(3.0f);
  EXPECT_EQ(volume->ApplyToParticle(inside), 1);
  EXPECT_EQ(volume->ApplyToParticle(surface), 0);
  EXPECT_EQ(volume->ApplyToParticle(outside), 0);
  volume->SetBaseFlags(volume->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  EXPECT_EQ(volume->ApplyToParticle(inside), 1);
  // Radius 0 shields nothing; while paused the radius is kept.
  volume->m_fRadiusMultiplier = 0.0f;
  g_scenePaused = 1;
  // The paused Update returns before it writes the radius, so the shape still has 2 and the
  // particle at height 1 stays inside. The next Update, unpaused, stores 0 x 2 = 0.
  volume->Update();
  EXPECT_EQ(volume->ApplyToParticle(inside), 1);
  // The flag is global, so it has to be cleared or later updates of such volumes would be skipped
  // as well.
  g_scenePaused = 0;
  volume->Update();
  EXPECT_EQ(volume->ApplyToParticle(inside), 0);
}

TEST_F(QySgParticleAntiCollisionSphereTest, BeforeItsFirstUpdateNothingIsInside) {
  auto* d = new QyDefParticleAntiCollisionSphere;
  definitions.emplace_back(d);
  // Placed directly instead of through Make, which would already run the first Update. The
  // particle sits at the centre, where an updated sphere of positive radius would shield it.
  auto* volume = static_cast<QySgParticleAntiCollisionSphere*>(Place(d));
  QySgBasicParticle p = At(0.0f);
  EXPECT_EQ(volume->ApplyToParticle(p), 0);
}

TEST_F(QySgParticleAntiCollisionSphereTest, AVolumeShieldsOnlyFromTheCollisionsOfItsScope) {
  struct Case {
    const char* what;
    bool localVolume, localPlane;
    bool killed;
  };
  // The particle is killed in just those cases where volume and plane differ in scope.
  const Case cases[] = {
      {"a global volume shields from a global plane", false, false, false},
      {"a local volume shields from a local plane", true, true, false},
      {"a global volume leaves a local plane", false, true, true},
      {"a local volume leaves a global plane", true, false, true},
  };
  for (const Case& c : cases) {
    ParticleScene& made = BuildBasic(1);
    Volume(c.localVolume ? made.System() : nullptr, 5.0f);
    // The plane lies at -1, between the particle's start at 0 and the -4 its velocity points to.
    // The volume of radius 5 holds the start point, so only scope can decide the outcome.
    Make(new QyDefParticleCollPlaneNode, c.localPlane ? made.System() : nullptr, -1.0f);
    QySgBasicParticle p = At(0.0f);
    QyParticleAffectorUse use;
    // Both collision scopes are switched on, so a surviving particle was shielded and not merely
    // left untested.
    use.m_bGlobalColls = use.m_bLocalColls = true;
    made.System()->ApplyAffectors(p, use);
    EXPECT_EQ(p.GetState() == QY_PARTICLE_REMOVE, c.killed) << c.what;
    // The global lists belong to the manager, not to the scene. A global volume kept from the
    // first case would shield the global plane of the fourth, where a kill is expected.
    QyParticleManager::Find()->GetGlobalAntiCollisions().ReleaseAll();
    QyParticleManager::Find()->GetGlobalCollisions().ReleaseAll();
    made.System()->GetLocalAntiCollisions().ReleaseAll();
    made.System()->GetLocalCollisions().ReleaseAll();
  }
}

TEST_F(QySgParticleAntiCollisionSphereTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  EXPECT_EQ(QyDefParticleAntiCollisionSphere::StaticClassDesc()->GetClassId().m_uiInstanceSize, 272u);
  auto* d = new QyDefParticleAntiCollisionSphere;
  QyNodePtr hold(d);
  const std::vector<StoredWord> words = {
      {QyDefParticleAntiCollisionSphere::STORED_RADIUS, StoredFloat(6.0f)}};
  ASSERT_TRUE(DecodeStoredParticleDef(*d, StoredParticleDef(272, words)));
  EXPECT_EQ(d->m_fRadius, 6.0f);
  auto* shortOne = new QyDefParticleAntiCollisionSphere;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(272, words);
  block.resize(268);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
  // 1 is the value of a new definition; the refused block carried 6.
  EXPECT_EQ(shortOne->m_fRadius, 1.0f);
}

}  // namespace
