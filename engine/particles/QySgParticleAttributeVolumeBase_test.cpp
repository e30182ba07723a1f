/*
 * Checks the box and sphere attribute volumes through their shared base interface, and where the
 * manager keeps them. Volume places a node with a given local matrix, enables and updates it;
 * Inside then asks it about a single point. Enabling matters, because these volumes report nothing
 * inside while disabled.
 */
#include "engine/particles/QySgParticleAttributeVolumeBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleAttributeVolumeBox.h"
#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleAttributeVolumeBox.h"
#include "engine/particles/QySgParticleAttributeVolumeSphere.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgParticleAttributeVolumeBaseTest : public ParticleWorld {
 protected:
  QySgParticleAttributeVolumeBase* Volume(QyDefNode* definition, const QyMatrix44& local,
                                          QySgNode* parent = nullptr) {
    definitions.emplace_back(definition);
    auto* node = static_cast<QySgParticleAttributeVolumeBase*>(Place(definition, parent));
    *node->GetLocalMatrixForWrite() = local;
    // Passes the new local matrix on before Update runs, so that the node is tested where the
    // caller put it.
    node->PropagateChange(0);
    node->SetBaseFlags(node->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    node->Update();
    return node;
  }
  static int Inside(QySgParticleAttributeVolumeBase* volume, float x, float y, float z) {
    // Only the position is set, as the tests here concern nothing else about the particle.
    QySgBasicParticle p;
    p.m_vPosition = QyVector3(x, y, z);
    return volume->ApplyToParticle(p);
  }

  ScopedThrowingFatalReporter reporter;
  std::vector<QyNodePtr> definitions;
};

TEST_F(QySgParticleAttributeVolumeBaseTest, TheBoxHoldsItsLocalCubeWithoutItsSurface) {
  QyMatrix44 local;
  local.m[0][0] = 2.0f;  // half extents 2, 1, 1
  // With half extent 2 around x = 10 the box spans 8 to 12 in x, and -1 to 1 in y and z.
  local.m[3][0] = 10.0f;
  QySgParticleAttributeVolumeBase* box = Volume(new QyDefParticleAttributeVolumeBox, local);
  struct Case {
    float x, y, z;
    int inside;
  };
  // In the box's own space x = 11.9 becomes (11.9 - 10) / 2 = 0.95, inside the unit cube; 12
  // becomes 1, on the surface, and 7.9 becomes -1.05, beyond it.
  const Case cases[] = {{10, 0, 0, 1}, {11.9f, 0.9f, -0.9f, 1}, {12, 0, 0, 0},
                        {10, 1, 0, 0}, {7.9f, 0, 0, 0},         {10, 0, -1.01f, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Inside(box, c.x, c.y, c.z), c.inside) << c.x << " " << c.y << " " << c.z;
  box->SetBaseFlags(box->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  EXPECT_EQ(Inside(box, 10, 0, 0), 0);
  // A flattened box holds nothing.
  QyMatrix44 flat;
  // A zero scale on y leaves the box without volume, and the matrix cannot be inverted; even its
  // centre must count as outside.
  flat.m[1][1] = 0.0f;
  EXPECT_EQ(Inside(Volume(new QyDefParticleAttributeVolumeBox, flat), 0, 0, 0), 0);
}

TEST_F(QySgParticleAttributeVolumeBaseTest, TheSphereHoldsWhatLiesStrictlyWithinItsRadius) {
  auto* sphere = static_cast<QySgParticleAttributeVolumeSphere*>(
      Volume(new QyDefParticleAttributeVolumeSphere, QyMatrix44()));
  EXPECT_EQ(sphere->GetSphere().m_fRadius, 1.0f);
  EXPECT_EQ(Inside(sphere, 0.5f, 0, 0), 1);
  EXPECT_EQ(Inside(sphere, 1.0f, 0, 0), 0);
  // The new radius is written straight into the sphere and counts without another Update: the
  // point at distance 2 lies inside 3.
  sphere->GetSphere().m_fRadius = 3.0f;  // "SphereRadius"
  EXPECT_EQ(Inside(sphere, 2.0f, 0, 0), 1);
  sphere->SetBaseFlags(sphere->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  EXPECT_EQ(Inside(sphere, 0.0f, 0, 0), 0);
}

TEST_F(QySgParticleAttributeVolumeBaseTest, VolumesAreGlobalEvenInsideASystem) {
  ParticleScene& made = BuildBasic(1);
  // Parenting the volume to a system is what could have made it local; the null owner and its
  // place in the manager's global list show that it did not.
  QySgParticleAttributeVolumeBase* volume =
      Volume(new QyDefParticleAttributeVolumeBox, QyMatrix44(), made.System());
  EXPECT_EQ(volume->GetOwnerSystem(), nullptr);
  QyParticleManager* manager = QyParticleManager::Find();
  // An ASSERT, because the next check reads element 0 and needs the list to have one.
  ASSERT_EQ(manager->GetGlobalAttributeVolumes().GetCount(), 1);
  EXPECT_EQ(manager->GetGlobalAttributeVolumes()[0], volume);
  EXPECT_EQ(volume->GetClassDesc()->GetClassId().m_uiTag, QyParticleTag("QPAb"));
  // A reset of the manager must leave the volume registered.
  manager->ResetAll();
  EXPECT_EQ(manager->GetGlobalAttributeVolumes().GetCount(), 1);
}

}  // namespace
