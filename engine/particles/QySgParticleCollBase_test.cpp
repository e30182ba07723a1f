/*
 * Checks the collision base through real planes, spheres, cylinders, disks and physics bodies. The
 * scene's frame delta is set to 1, so a global collision's step equals the particle's velocity and
 * the expected values can be worked out by hand. Most tests build a collision with Coll or Plane,
 * drop a particle made by Falling onto it, call ApplyToParticle and inspect the particle. Since
 * the collision is called directly, others left in the scene do not take part; the test of two
 * global collisions goes through the system instead.
 */
#include "engine/particles/QySgParticleCollBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollCylinderNode.h"
#include "engine/particles/QyDefParticleCollDiskNode.h"
#include "engine/particles/QyDefParticleCollPlaneNode.h"
#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"
#include "engine/particles/QyDefParticleCollSphereNode.h"
#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleCollCylinderNode.h"
#include "engine/particles/QySgParticleCollDiskNode.h"
#include "engine/particles/QySgParticleCollSphereNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QyShapeCylinder.h"
#include "engine/particles/QyShapeSphere.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Holds references to the definitions and bodies that a test makes, and puts collisions into the
// particle world ready for use.
class QySgParticleCollBaseTest : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    QyWindowManagerBase::SetFrameDelta(1.0f);  // global collisions take the scene delta
  }
  void TearDown() override {
    // Bodies have to leave the physics manager before their references are dropped below. The
    // manager is looked up first because it may not exist.
    QyPhysicsManager* physics = QyPhysicsManager::Find();
    for (QyNodePtr& body : bodies) {
      if (physics) physics->RemoveRigidBody(static_cast<QySgRigidBodyNode*>(body.Get()));
    }
    bodies.clear();
    ParticleWorld::TearDown();
  }

  // A global collision of `definition` (kept) at height z, enabled and
  // updated once.
  QySgParticleCollBase* Coll(QyDefParticleCollBase* definition, float z = 0.0f,
                             QyMatrix44 local = QyMatrix44(), QySgNode* parent = nullptr) {
    definitions.emplace_back(definition);
    auto* collision = static_cast<QySgParticleCollBase*>(Place(definition, parent));
    // Height is written after the caller's matrix is taken, so `z` replaces any z translation in
    // `local`.
    local.m[3][2] = z;
    *collision->GetLocalMatrixForWrite() = local;
    // The order matters: the change is propagated so that the world matrix includes the new local
    // one, and the Update after it gives the shape that matrix. Without the Update the collision
    // would let every particle pass.
    collision->PropagateChange(0);
    collision->SetBaseFlags(collision->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    collision->Update();
    return collision;
  }
  QySgParticleCollBase* Plane(std::uint32_t type, float z = 0.0f) {
    auto* d = new QyDefParticleCollPlaneNode;
    d->m_uiType = type;
    return Coll(d, z);
  }

  // A particle at (0, 0, z) moving with (0, 0, vz).
  static QySgBasicParticle Falling(float z, float vz) {
    // The fields a response may clear start out non-zero, so that a cleared field can be told from
    // an untouched one. Age 1 and life 5 differ for the same reason.
    QySgBasicParticle p;
    p.SetState(QY_PARTICLE_ALIVE);
    p.m_vPosition = QyVector3(0.0f, 0.0f, z);
    p.m_vVelocity = QyVector3(0.0f, 0.0f, vz);
    p.m_fLife = 5.0f;
    p.m_fAge = 1.0f;
    p.m_fSpinRate = 2.0f;
    p.m_fAcceleration = 0.5f;
    return p;
  }

  ScopedThrowingFatalReporter reporter;
  std::vector<QyNodePtr> definitions;
  std::vector<QyNodePtr> bodies;
};

// Walks the edges of the rule in ShapeHit, with the plane at height 0 facing up.
TEST_F(QySgParticleCollBaseTest, AParticleCollidesOnlyWhenThisStepReachesTheFrontOfTheSurface) {
  struct Case {
    const char* what;
    float z, vz;
    int result;
  };
  // From z = 1 the path length t is 1, so a speed of 1 just arrives and 0.99 falls short. From z =
  // -1 the distance is negative and the ray is not tried.
  const Case cases[] = {
      {"exactly onto the surface: |step| = t", 1.0f, -1.0f, 1},
      {"through it", 1.0f, -3.0f, 1},
      {"short of it", 1.0f, -0.99f, 0},
      {"at rest: the ray has no direction", 1.0f, 0.0f, 0},
      {"moving away", 1.0f, 3.0f, 0},
      {"behind the plane, moving through", -1.0f, 3.0f, 0},
      {"already on the surface: t = 0", 0.0f, -1.0f, 0},
  };
  // One plane serves all the cases, because testing and killing a particle leave the collision
  // itself unchanged.
  QySgParticleCollBase* plane = Plane(QyDefParticleCollBase::KILL);
  for (const Case& c : cases) {
    QySgBasicParticle p = Falling(c.z, c.vz);
    EXPECT_EQ(plane->ApplyToParticle(p), c.result) << c.what;
    // The state is checked on misses as well, to show that a particle that was not handled is left
    // alive.
    EXPECT_EQ(p.GetState(), c.result ? QY_PARTICLE_REMOVE : QY_PARTICLE_ALIVE) << c.what;
  }
}

TEST_F(QySgParticleCollBaseTest, EachResponseChangesWhatItSays) {
  struct Case {
    const char* what;
    std::uint32_t type;
    float z, vz;
    std::uint32_t state;
    bool drawn;
    float spin, multiplier, acceleration;
  };
  // Each row lists the values after one step from z = 1 at velocity -2. The bounce row keeps speed
  // 2 and spin 2, so it also fixes the default bounce factor at 1 with no random part. Its height
  // of 0.001 is the lift along the normal.
  const Case cases[] = {
      {"Kill: on the surface, removed", QyDefParticleCollBase::KILL, 0.0f, 0.0f, QY_PARTICLE_REMOVE, true,
       2.0f, 1.0f, 0.5f},
      {"Bounce: reflected, 0.001 off the surface", QyDefParticleCollBase::BOUNCE, 0.001f, 2.0f,
       QY_PARTICLE_ALIVE, true, 2.0f, 1.0f, 0.5f},
      {"Start Dying: dying from now, passing through", QyDefParticleCollBase::START_DYING, 1.0f, -2.0f,
       QY_PARTICLE_DYING, true, 2.0f, 1.0f, 0.5f},
      {"Stop Motion: on the surface, everything still", QyDefParticleCollBase::STOP_MOTION, 0.0f, 0.0f,
       QY_PARTICLE_ALIVE, true, 0.0f, 0.0f, 0.0f},
      {"Stop Drawing", QyDefParticleCollBase::STOP_DRAWING, 1.0f, -2.0f, QY_PARTICLE_ALIVE, false, 2.0f, 1.0f,
       0.5f},
      {"Start Drawing", QyDefParticleCollBase::START_DRAWING, 1.0f, -2.0f, QY_PARTICLE_ALIVE, true, 2.0f,
       1.0f, 0.5f},
      {"type 6: handled, unchanged", 6, 1.0f, -2.0f, QY_PARTICLE_ALIVE, true, 2.0f, 1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    QySgParticleCollBase* plane = Plane(c.type);
    QySgBasicParticle p = Falling(1.0f, -2.0f);
    // The particle starts hidden for Start Drawing and visible otherwise; if it started visible
    // there, the response would have nothing to show.
    p.SetDrawFlag(c.type != QyDefParticleCollBase::START_DRAWING);
    EXPECT_EQ(plane->ApplyToParticle(p), 1) << c.what;
    EXPECT_FLOAT_EQ(p.m_vPosition.z, c.z) << c.what;
    EXPECT_FLOAT_EQ(p.m_vVelocity.z, c.vz) << c.what;
    EXPECT_EQ(p.GetState(), c.state) << c.what;
    EXPECT_EQ(p.GetDrawFlag(), c.drawn) << c.what;
    EXPECT_EQ(p.m_fSpinRate, c.spin) << c.what;
    EXPECT_EQ(p.m_fForceMultiplier, c.multiplier) << c.what;
    EXPECT_EQ(p.m_fAcceleration, c.acceleration) << c.what;
    if (c.type == QyDefParticleCollBase::START_DYING) {
      // Age moves from 1 to the full life of 5, so that dying is counted from the moment of the
      // hit.
      EXPECT_EQ(p.m_fAge, p.m_fLife);
    }
  }
}

TEST_F(QySgParticleCollBaseTest, TheTypeOverrideReplacesTheResponseWhenNotNegative) {
  QySgParticleCollBase* plane = Plane(QyDefParticleCollBase::STOP_DRAWING);
  struct Case {
    // `override` has a special meaning only in certain places after a member function's
    // declarator, so it is a valid field name here.
    std::uint32_t override;
    std::uint32_t state;
    bool drawn;
  };
  // The definition says Stop Drawing, so a hidden particle shows that the override was ignored.
  // 0x80000000 is the lowest negative value and is ignored like -1, while 0 counts as an override
  // and kills.
  const Case cases[] = {{0, QY_PARTICLE_REMOVE, true},
                        {0xFFFFFFFFu, QY_PARTICLE_ALIVE, false},
                        {0x80000000u, QY_PARTICLE_ALIVE, false},
                        {2, QY_PARTICLE_DYING, true}};
  for (const Case& c : cases) {
    plane->m_uiTypeOverride = c.override;
    QySgBasicParticle p = Falling(1.0f, -2.0f);
    EXPECT_EQ(plane->ApplyToParticle(p), 1) << c.override;
    EXPECT_EQ(p.GetState(), c.state) << c.override;
    EXPECT_EQ(p.GetDrawFlag(), c.drawn) << c.override;
  }
}

TEST_F(QySgParticleCollBaseTest, ASlowParticleNearTheSurfaceComesToRest) {
  struct Case {
    const char* what;
    float distanceThreshold, velocityThreshold;
    float distanceOverride, velocityOverride;
    bool rests;
  };
  // The particle is 1 away at speed 2, so resting needs a distance threshold above 1 and a speed
  // threshold above 2. Each failing row breaks one of the two, or both when they are 0. The rows
  // with an override of exactly 0 show that 0 replaces the definition's value, where -1 would not.
  const Case cases[] = {
      {"both thresholds met", 2.0f, 3.0f, -1.0f, -1.0f, true},
      {"thresholds 0: never", 0.0f, 0.0f, -1.0f, -1.0f, false},
      {"too fast", 2.0f, 1.5f, -1.0f, -1.0f, false},
      {"too far", 0.5f, 3.0f, -1.0f, -1.0f, false},
      {"a distance override of exactly 0 replaces 2", 2.0f, 3.0f, 0.0f, -1.0f, false},
      {"a velocity override of exactly 0 replaces 3", 2.0f, 3.0f, -1.0f, 0.0f, false},
      {"overrides meeting the rule", 0.0f, 0.0f, 5.0f, 5.0f, true},
  };
  for (const Case& c : cases) {
    auto* d = new QyDefParticleCollPlaneNode;
    d->m_uiType = QyDefParticleCollBase::BOUNCE;
    d->m_fReflectionDistanceThreshold = c.distanceThreshold;
    d->m_fReflectionVelocityThreshold = c.velocityThreshold;
    QySgParticleCollBase* plane = Coll(d);
    plane->m_fRefDistThresholdOverride = c.distanceOverride;
    plane->m_fRefVelThresholdOverride = c.velocityOverride;
    QySgBasicParticle p = Falling(1.0f, -2.0f);  // 1 from the surface at speed 2
    EXPECT_EQ(plane->ApplyToParticle(p), 1) << c.what;
    if (c.rests) {
      EXPECT_EQ(p.m_vVelocity.z, 0.0f) << c.what;
      EXPECT_EQ(p.m_vPosition.z, 1.0f) << c.what;  // left where it is
      EXPECT_EQ(p.m_fForceMultiplier, 0.0f) << c.what;
      EXPECT_EQ(p.m_fSpinRate, 0.0f) << c.what;
    } else {
      // A particle that does not rest bounces, which turns -2 into 2 and leaves it just above the
      // plane.
      EXPECT_FLOAT_EQ(p.m_vVelocity.z, 2.0f) << c.what;
      EXPECT_FLOAT_EQ(p.m_vPosition.z, 0.001f) << c.what;
    }
  }
}

TEST_F(QySgParticleCollBaseTest, ABounceDrawsItsFactorThenTheThreeSpreads) {
  auto* d = new QyDefParticleCollPlaneNode;
  d->m_uiType = QyDefParticleCollBase::BOUNCE;
  d->m_fBounceMult = 0.5f;
  d->m_fBounceMultRandom = 1.0f;
  d->m_fBounceReflectionRandomSpread = 0.4f;
  QySgParticleCollBase* plane = Coll(d);
  // The same seed is set again before the expected values are drawn, so both sides see the same
  // random sequence. This ties the test to the number and order of draws in Respond.
  QySRand(5);
  QySgBasicParticle p = Falling(1.0f, -2.0f);
  ASSERT_EQ(plane->ApplyToParticle(p), 1);
  QySRand(5);
  const float k = 0.5f + QyParticleRandom() * 1.0f;
  // A straight fall reflects straight up, so the three spreads are added to (0,0,1). The sum is
  // made unit before the speed of 2 and the factor k are applied.
  QyVector3 u(0.0f, 0.0f, 1.0f);
  u.x += (QyParticleRandom() - 0.5f) * 0.4f;
  u.y += (QyParticleRandom() - 0.5f) * 0.4f;
  u.z += (QyParticleRandom() - 0.5f) * 0.4f;
  u.Normalise();
  EXPECT_FLOAT_EQ(p.m_vVelocity.x, u.x * 2.0f * k);
  EXPECT_FLOAT_EQ(p.m_vVelocity.y, u.y * 2.0f * k);
  EXPECT_FLOAT_EQ(p.m_vVelocity.z, u.z * 2.0f * k);
  // Spin takes the same factor k as the speed, with no draw of its own.
  EXPECT_FLOAT_EQ(p.m_fSpinRate, 2.0f * k);
}

TEST_F(QySgParticleCollBaseTest, ShapeKindsTakeTheirSizesFromTheirAttributes) {
  auto* sphereDef = new QyDefParticleCollSphereNode;
  sphereDef->m_fRadius = 2.0f;
  auto* sphere = static_cast<QySgParticleCollSphereNode*>(Coll(sphereDef));
  sphere->m_fRadiusMultiplier = 1.5f;
  // The multiplier was set after the Update inside Coll, so another one is needed to bring it into
  // the shape: 2 x 1.5 = 3.
  sphere->Update();
  EXPECT_EQ(static_cast<QyShapeSphere*>(sphere->GetShape())->m_fRadius, 3.0f);
  // Inside the sphere nothing collides; from outside it is hit.
  QySgBasicParticle inside = Falling(1.0f, -5.0f);
  // At height 1 in a sphere of radius 3 the distance is -2, so the particle may leave through the
  // surface without a hit.
  EXPECT_EQ(sphere->ApplyToParticle(inside), 0);
  QySgBasicParticle outside = Falling(5.0f, -3.0f);
  // From z = 5 the surface is 2 away and the step is 3, so the particle is stopped at z = 3.
  EXPECT_EQ(sphere->ApplyToParticle(outside), 1);
  EXPECT_FLOAT_EQ(outside.m_vPosition.z, 3.0f);

  auto* cylinderDef = new QyDefParticleCollCylinderNode;
  cylinderDef->m_fRadius = 2.0f;
  cylinderDef->m_fHeight = 3.0f;
  auto* cylinder = static_cast<QySgParticleCollCylinderNode*>(Coll(cylinderDef));
  cylinder->m_fHeightMultiplier = 2.0f;
  cylinder->Update();
  const auto* shape = static_cast<QyShapeCylinder*>(cylinder->GetShape());
  EXPECT_EQ(shape->m_fRadius, 2.0f);
  // The definition's height of 3 times the multiplier of 2 gives the half height, so the cylinder
  // reaches from -6 to 6.
  EXPECT_EQ(shape->m_fHalfHeight, 6.0f);
  QySgBasicParticle top = Falling(10.0f, -5.0f);
  // The top cap is 4 below the start at z = 10, within the step of 5.
  EXPECT_EQ(cylinder->ApplyToParticle(top), 1);
  EXPECT_FLOAT_EQ(top.m_vPosition.z, 6.0f);

  auto* diskDef = new QyDefParticleCollDiskNode;
  auto* disk = Coll(diskDef);
  QySgBasicParticle missing = Falling(1.0f, -2.0f);
  missing.m_vPosition.x = 1.5f;  // radius 1
  // The path does cross the disk's plane, at x = 1.5, so this miss comes from the radius and not
  // from the distance travelled.
  EXPECT_EQ(disk->ApplyToParticle(missing), 0);
  QySgBasicParticle hitting = Falling(1.0f, -2.0f);
  EXPECT_EQ(disk->ApplyToParticle(hitting), 1);
}

TEST_F(QySgParticleCollBaseTest, BeforeItsFirstUpdateOrWhileDisabledACollisionLetsParticlesPass) {
  auto* d = new QyDefParticleCollPlaneNode;
  definitions.emplace_back(d);
  // Placed by hand because Coll would already run the first Update, whose absence is being tested.
  auto* plane = static_cast<QySgParticleCollBase*>(Place(d));
  plane->SetBaseFlags(plane->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  QySgBasicParticle p = Falling(1.0f, -2.0f);
  // The same particle is used for all three calls, which works because a miss changes nothing on
  // it.
  EXPECT_EQ(plane->ApplyToParticle(p), 0);  // no matrix yet
  plane->Update();
  plane->SetBaseFlags(plane->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  EXPECT_EQ(plane->ApplyToParticle(p), 0);
  plane->SetBaseFlags(plane->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  EXPECT_EQ(plane->ApplyToParticle(p), 1);
}

TEST_F(QySgParticleCollBaseTest, OnlyTheLastOfTwoGlobalCollisionsActs) {
  // The two planes have different responses and heights, so the result shows which one acted: this
  // one would leave the particle alive at z = 0.
  Plane(QyDefParticleCollBase::STOP_MOTION, 0.0f);
  Plane(QyDefParticleCollBase::KILL, 0.5f);
  ASSERT_EQ(QyParticleManager::Find()->GetGlobalCollisions().GetCount(), 2);
  ParticleScene& made = BuildBasic(1);
  QySgBasicParticle p = Falling(1.0f, -2.0f);
  QyParticleAffectorUse use;
  // Global collisions take part only on request in this call.
  use.m_bGlobalColls = true;
  made.System()->ApplyAffectors(p, use);
  EXPECT_EQ(p.GetState(), QY_PARTICLE_REMOVE);
  EXPECT_FLOAT_EQ(p.m_vPosition.z, 0.5f);
}

TEST_F(QySgParticleCollBaseTest, ALocalCollisionTakesItsSystemsStep) {
  ParticleScene& made = BuildBasic(1);
  auto* d = new QyDefParticleCollPlaneNode;
  // Making the system the parent is what turns the collision into a local one; the counts below
  // confirm that it is in the system's list and not in the global one.
  QySgParticleCollBase* plane = Coll(d, 0.0f, QyMatrix44(), made.System());
  EXPECT_EQ(plane->GetOwnerSystem(), made.System());
  EXPECT_EQ(made.System()->GetLocalCollisions().GetCount(), 1);
  EXPECT_EQ(QyParticleManager::Find()->GetGlobalCollisions().GetCount(), 0);
  // With a frame delta of 1 the step becomes 0.25, and 0.25 x 2 = 0.5 falls short of the plane 1
  // away. A scale of 0.5 gives exactly 1, which counts as reaching it.
  made.System()->SetLocalTimeScale(0.25f);
  QySgBasicParticle p = Falling(1.0f, -2.0f);  // reaches the plane in 0.5 s
  EXPECT_EQ(plane->ApplyToParticle(p), 0);
  made.System()->SetLocalTimeScale(0.5f);
  EXPECT_EQ(plane->ApplyToParticle(p), 1);
}

TEST_F(QySgParticleCollBaseTest, DebugDrawingOutlinesThePlaneAndTheCylinder) {
  QySgParticleCollBase* plane = Plane(QyDefParticleCollBase::KILL, 2.0f);
  // Created after the plane, so that it records just what DebugRender draws.
  RecordingDebugManager debug;
  plane->DebugRender();
  ASSERT_EQ(debug.lines.size(), 4u);
  // The outline starts at the corner where both half extents are added, which is (1,1) for a plane
  // of unit scale, at the node's height of 2.
  EXPECT_EQ(debug.lines[0].from.x, 1.0f);
  EXPECT_EQ(debug.lines[0].from.y, 1.0f);
  EXPECT_EQ(debug.lines[0].from.z, 2.0f);
  for (const auto& line : debug.lines) EXPECT_EQ(line.colour.value, QY_PARTICLE_COLLISION_COLOUR);
  debug.lines.clear();
  auto* cylinderDef = new QyDefParticleCollCylinderNode;
  cylinderDef->m_fRadius = 2.0f;
  QySgParticleCollBase* cylinder = Coll(cylinderDef);
  cylinder->DebugRender();
  // The cylinder may draw more than four lines, so the count is only a lower bound that covers the
  // element read below.
  ASSERT_GE(debug.lines.size(), 4u);
  EXPECT_EQ(debug.lines[0].from.x, 2.0f);  // in the local frame
  EXPECT_EQ(debug.lines[0].from.z, -1.0f);
  EXPECT_EQ(debug.lines[0].to.z, 1.0f);
  debug.lines.clear();
  // The list was cleared just before, so any line found afterwards would come from the disabled
  // collision.
  cylinder->SetBaseFlags(cylinder->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  cylinder->DebugRender();
  EXPECT_TRUE(debug.lines.empty());
}

// --- World physics --------------------------------------------------------------------------------

class QySgParticleCollWorldPhysicsObjectsNodeTest : public QySgParticleCollBaseTest {
 protected:
  QySgParticleCollBase* World(std::uint32_t type) {
    auto* d = new QyDefParticleCollWorldPhysicsObjectsNode;
    d->m_uiType = type;
    return Coll(d);
  }
  // A floor of two triangles at height z facing up, with `attached` as the
  // node the body drives.
  QySgRigidBodyNode* Floor(float z, QyNodeBase* attached) {
    CollisionMeshBuilder builder;
    // The corners run counter-clockwise seen from above, which makes both face normals point to
    // +z. The bounce test depends on this for the particle to be thrown upwards.
    builder.Triangle(QyVector3(-5, -5, z), QyVector3(5, -5, z), QyVector3(-5, 5, z));
    builder.Triangle(QyVector3(5, -5, z), QyVector3(5, 5, z), QyVector3(-5, 5, z));
    meshes.push_back(LoadCollisionMesh(builder.Build()));
    auto* body = new QySgRigidBodyNode;
    // Holding the body here lets TearDown take it out of the physics manager, even when a test
    // stops early.
    bodies.emplace_back(body);
    body->Setup(QyVector3(), QyVector3(), AsMesh(meshes.back()), 0.0f, 0.5f, 0.5f);
    body->SetAttachedNode(attached);
    QyPhysicsManager::Find()->AddRigidBody(body);
    return body;
  }
  // Destroyed with the fixture, after TearDown has dropped the bodies, so a mesh outlives the
  // bodies built on it.
  std::vector<QyNodePtr> meshes;
};

TEST_F(QySgParticleCollWorldPhysicsObjectsNodeTest, AHitOnASphereBodyEndsTheSearchUnchanged) {
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  ASSERT_NE(physics, nullptr);
  // The sphere's top is at z = -1, so a particle falling 3 from the origin does reach it.
  bodies.emplace_back(physics->CreateSphereBody(QyVector3(0.0f, 0.0f, -2.0f), 1.0f, 1.0f));
  QySgParticleCollBase* world = World(QyDefParticleCollBase::KILL);
  QySgBasicParticle p = Falling(0.0f, -3.0f);
  // The collision reports the particle as handled although Kill is not carried out: it stays alive
  // at its old position.
  EXPECT_EQ(world->ApplyToParticle(p), 1);
  EXPECT_EQ(p.GetState(), QY_PARTICLE_ALIVE);
  EXPECT_EQ(p.m_vPosition.z, 0.0f);
  QySgBasicParticle resting = Falling(0.0f, 0.0f);  // no direction: no query
  EXPECT_EQ(world->ApplyToParticle(resting), 0);
}

TEST_F(QySgParticleCollWorldPhysicsObjectsNodeTest, AMeshHitRespondsWithTheFaceNormalAndReleasesTheNode) {
  // An attached node of the test's own makes the reference count observable from outside the
  // collision.
  QyNodePtr attached(new QySgNode);
  Floor(-1.0f, attached.Get());
  QySgParticleCollBase* world = World(QyDefParticleCollBase::BOUNCE);
  // A disabled world-physics collision still acts.
  world->SetBaseFlags(world->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  // This first hit fills the shared buffer, so that the count read below already includes what the
  // buffer holds.
  QySgBasicParticle warm = Falling(0.0f, -2.0f);
  EXPECT_EQ(world->ApplyToParticle(warm), 1);
  // The physics manager's shared hit buffer keeps its last hits; what the
  // collision took it lets go, so the count stays from one hit to the next.
  const int references = attached->GetRefCount();
  QySgBasicParticle p = Falling(0.0f, -2.0f);
  EXPECT_EQ(world->ApplyToParticle(p), 1);
  EXPECT_GT(p.m_vVelocity.z, 0.0f);
  // The floor is at -1 and the bounce adds its lift of 0.001 along the upward face normal.
  EXPECT_NEAR(p.m_vPosition.z, -1.0f + 0.001f, 1e-5f);
  EXPECT_EQ(attached->GetRefCount(), references);
  // Repeats the count check with another response, which places the particle on the floor itself
  // with no lift.
  QySgParticleCollBase* killer = World(QyDefParticleCollBase::KILL);
  QySgBasicParticle q = Falling(0.0f, -2.0f);
  EXPECT_EQ(killer->ApplyToParticle(q), 1);
  EXPECT_EQ(q.GetState(), QY_PARTICLE_REMOVE);
  EXPECT_NEAR(q.m_vPosition.z, -1.0f, 1e-5f);
  EXPECT_EQ(attached->GetRefCount(), references);
}

TEST_F(QySgParticleCollBaseTest, StoredDefinitionsEndAtTheirCatalogueSizes) {
  struct Case {
    QyDefParticleCollBase* definition;
    std::uint32_t size;
  };
  // These three are named because their own size fields are checked after the loop; the others are
  // reached through the table alone.
  auto* sphere = new QyDefParticleCollSphereNode;
  auto* cylinder = new QyDefParticleCollCylinderNode;
  auto* disk = new QyDefParticleCollDiskNode;
  const Case cases[] = {{new QyDefParticleCollPlaneNode, 292},
                        {new QyDefParticleCollPlaneQuadNode, 292},
                        {new QyDefParticleCollWorldPhysicsObjectsNode, 292},
                        {sphere, 296},
                        {disk, 296},
                        {cylinder, 300}};
  // All the definitions are put under a reference before the checks begin, so a failed assertion
  // in the loop does not leak them.
  std::vector<QyNodePtr> holds;
  for (const Case& c : cases) holds.emplace_back(c.definition);
  for (const Case& c : cases) {
    EXPECT_EQ(c.definition->GetClassDesc()->GetClassId().m_uiInstanceSize, c.size);
    std::vector<StoredWord> words = {{QyDefParticleCollBase::STORED_TYPE, 3},
                                     {QyDefParticleCollBase::STORED_DISTANCE_THRESHOLD, StoredFloat(0.75f)}};
    // The fields follow one another: a class of 296 bytes has one more float at 292, and one of
    // 300 has a second at 296. This is how the radius comes out as 4 and the height as 5.
    if (c.size > 292) words.push_back({292, StoredFloat(4.0f)});
    if (c.size > 296) words.push_back({296, StoredFloat(5.0f)});
    ASSERT_TRUE(DecodeStoredParticleDef(*c.definition, StoredParticleDef(c.size, words))) << c.size;
    EXPECT_EQ(c.definition->m_uiType, 3u);
    EXPECT_EQ(c.definition->m_fReflectionDistanceThreshold, 0.75f);
    // The shortened block is decoded into a fresh object, so the failure cannot disturb the values
    // checked at the end.
    QyNodePtr shortHold(c.definition->CreateNew());
    std::vector<std::uint8_t> block = StoredParticleDef(c.size, words);
    // Four bytes are one stored float, so the block ends just before the last field, and decoding
    // has to refuse it.
    block.resize(c.size - 4);
    EXPECT_FALSE(DecodeStoredParticleDef(*static_cast<QyDefNode*>(shortHold.Get()), block)) << c.size;
  }
  EXPECT_EQ(sphere->m_fRadius, 4.0f);
  EXPECT_EQ(disk->m_fRadius, 4.0f);
  EXPECT_EQ(cylinder->m_fRadius, 4.0f);
  EXPECT_EQ(cylinder->m_fHeight, 5.0f);
}

}  // namespace
