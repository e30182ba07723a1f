/*
 * Tests the forces through real nodes: a definition is instanced, placed and enabled, then a
 * particle at rest is pushed once and its velocity compared with a value worked out by hand. The
 * frame delta is fixed at 1 and most cases turn the falloff off, so the velocity shows the
 * strength and direction directly. Further cases follow the random offsets, the membership of the
 * local and global lists, the recorded debug lines and the decoding of stored definitions.
 * Definitions are often edited after instancing, which works because a force keeps a pointer to
 * its definition.
 */
#include "engine/particles/QySgParticleForceBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBidirectionalNode.h"
#include "engine/particles/QyDefParticleForceConeNode.h"
#include "engine/particles/QyDefParticleForceDirectionalNode.h"
#include "engine/particles/QyDefParticleForceFunnelNode.h"
#include "engine/particles/QyDefParticleForcePointNode.h"
#include "engine/particles/QyDefParticleForceTwistNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleForcePointNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// With a delta of 1, strength x step is the strength itself, so expected velocities can be read
// straight from the formulas. A test that needs a force under other conditions changes the node or
// definition that the helper leaves behind.
class QySgParticleForceBaseTest : public ParticleWorld {
 protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    QyWindowManagerBase::SetFrameDelta(1.0f);  // global forces take the scene delta
  }

  // A global force of `definition` (kept) at (x, y, z), enabled, with its
  // local matrix `local` (translation replaced by the position).
  QySgParticleForceBase* Force(QyDefParticleForceBase* definition, float x = 0.0f, float y = 0.0f,
                               float z = 0.0f, QyMatrix44 local = QyMatrix44(), const char* name = nullptr) {
    // The fixture takes a reference to the definition here, so a test can pass a fresh object and
    // go on editing it through its own pointer.
    definitions.emplace_back(definition);
    auto* force = static_cast<QySgParticleForceBase*>(Place(definition, nullptr, name));
    local.m[3][0] = x;
    local.m[3][1] = y;
    local.m[3][2] = z;
    *force->GetLocalMatrixForWrite() = local;
    // The local matrix has to be complete before the change is propagated, because forces measure
    // from the world matrix.
    force->PropagateChange(0);
    force->SetBaseFlags(force->GetBaseFlags() | QY_BASEFLAG_ENABLED);
    return force;
  }

  // The velocity a particle at rest at (x, y, z) gets from one application.
  static QyVector3 Push(QySgParticleForceBase* force, float x, float y, float z, float multiplier = 1.0f) {
    // A new particle for each call keeps pushes from adding up, so calls within one test can be
    // compared with each other.
    QySgBasicParticle particle;
    particle.m_vPosition = QyVector3(x, y, z);
    particle.m_fForceMultiplier = multiplier;
    force->ApplyToParticle(particle);
    return particle.m_vVelocity;
  }

  ScopedThrowingFatalReporter reporter;
  // Members are destroyed in reverse order, so these references go while the reporter above is
  // still in place.
  std::vector<QyNodePtr> definitions;
};

// With Force 2 and a reach of 2 the expected strength is 2 x (1 - distance / 2) to the power, or 2
// x (distance / 2) to the power when inverse. At distance 1 the base is 0.5 either way: power 2
// gives 2 x 0.25 = 0.5 and power -3 gives 2 x 8 = 16.
TEST_F(QySgParticleForceBaseTest, ThePointFalloffFollowsDistancePowerAndInverse) {
  struct Case {
    const char* what;
    std::uint32_t type;
    std::int32_t power;
    std::uint32_t inverse;
    float distance;
    float strength;
  };
  // Power 0 makes the curve 1 everywhere, so its rows show the cut-off alone: still 2 at exactly
  // 2.0, but 0 at 2.001. In the last row 0.5 to a huge power underflows to 0, and the guard on the
  // reciprocal turns that into 0 instead of infinity.
  const Case cases[] = {
      {"Infinite: full everywhere", 0, 1, 0, 50.0f, 2.0f},
      {"Point at half the reach, power 1", 1, 1, 0, 1.0f, 1.0f},
      {"power 2", 1, 2, 0, 1.0f, 0.5f},
      {"power 0: full within the reach", 1, 0, 0, 1.5f, 2.0f},
      {"power -1: the reciprocal", 1, -1, 0, 1.0f, 4.0f},
      {"power -3", 1, -3, 0, 1.0f, 16.0f},
      {"exactly at the reach: 0 to the power", 1, 1, 0, 2.0f, 0.0f},
      {"at the reach, power 0: 1", 1, 0, 0, 2.0f, 2.0f},
      {"at the reach, power -1: 0, not infinite", 1, -1, 0, 2.0f, 0.0f},
      {"just beyond the reach", 1, 0, 0, 2.001f, 0.0f},
      {"inverse, power 1: grows from the origin", 1, 1, 1, 0.5f, 0.5f},
      {"inverse at the origin", 1, 1, 1, 0.0f, 0.0f},
      {"an unknown falloff type", 2, 1, 0, 0.0f, 0.0f},
      {"a power near the type's limit", 1, std::numeric_limits<std::int32_t>::min(), 0, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    auto* d = new QyDefParticleForcePointNode;
    d->m_fForce = 2.0f;
    d->m_fFalloffDistance = 2.0f;
    d->m_uiFalloffType = c.type;
    d->m_iFalloffPower = c.power;
    d->m_uiInverseFalloff = c.inverse;
    QySgParticleForceBase* force = Force(d);
    QySgBasicParticle particle;
    particle.m_vPosition = QyVector3(c.distance, 0.0f, 0.0f);
    // The strength is asked for directly, since a pushed velocity would also carry the direction,
    // which is zero for a particle at the point force's origin and would hide the result there.
    const float strength = force->ComputeStrength(particle, force->GetWorldMatrix());
    EXPECT_FLOAT_EQ(strength, c.strength) << c.what;
    EXPECT_TRUE(std::isfinite(strength)) << c.what;
  }
}

// Covers the two ways the falloff curve can lose its divisor: a reach of 0, and a random offset
// that cancels the distance. Each must give 0, because one infinite velocity would stay with the
// particle.
TEST_F(QySgParticleForceBaseTest, ZeroReachesAndCancelledDivisorsGiveNoStrength) {
  auto* d = new QyDefParticleForcePointNode;
  d->m_fFalloffDistance = 1.0f;
  QySgParticleForceBase* force = Force(d);
  QySgBasicParticle particle;
  force->SetFalloffDistanceMultiplier(0.0f);  // reach 0: a particle at the origin is within it
  EXPECT_EQ(force->ComputeStrength(particle, force->GetWorldMatrix()), 0.0f);
  // A reach offset of -1 cancels FalloffDistance in the divisor while the
  // reach (without the offset) is still 1.
  force->SetFalloffDistanceMultiplier(1.0f);
  d->m_uiRandomise = 1;
  // Equal limits make the walk predictable: whatever is drawn, the offset is brought to -1, so a
  // single update is enough.
  d->m_fRandomiseFalloffMin = d->m_fRandomiseFalloffMax = -1.0f;
  force->Update();
  // The rest of the test means nothing unless the divisor is really (1 - 1) x 1 = 0, so it stops
  // here otherwise.
  ASSERT_EQ(force->GetReachOffset(), -1.0f);
  particle.m_vPosition = QyVector3(0.5f, 0.0f, 0.0f);
  EXPECT_EQ(force->ComputeStrength(particle, force->GetWorldMatrix()), 0.0f);
  const QyVector3 v = Push(force, 0.5f, 0.0f, 0.0f);
  EXPECT_TRUE(std::isfinite(v.x));
}

// The node's multiplier and the particle's both scale the push in proportion, while a zero
// multiplier and a cleared enabled flag each stop it on their own.
TEST_F(QySgParticleForceBaseTest, MultipliersScaleAndZeroSwitchesOff) {
  auto* d = new QyDefParticleForceDirectionalNode;
  d->m_uiFalloffType = 0;
  QySgParticleForceBase* force = Force(d);
  EXPECT_FLOAT_EQ(Push(force, 0, 0, 0).z, 1.0f);
  EXPECT_FLOAT_EQ(Push(force, 0, 0, 0, 0.5f).z, 0.5f);
  EXPECT_EQ(Push(force, 0, 0, 0, 0.0f).z, 0.0f);  // a resting particle is not pushed
  force->SetForceMultiplier(3.0f);
  EXPECT_FLOAT_EQ(Push(force, 0, 0, 0).z, 3.0f);
  force->SetForceMultiplier(0.0f);
  EXPECT_EQ(Push(force, 0, 0, 0).z, 0.0f);
  // The multiplier goes back to 1 so that the zero push below can come only from the cleared flag.
  force->SetForceMultiplier(1.0f);
  force->SetBaseFlags(force->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  EXPECT_EQ(Push(force, 0, 0, 0).z, 0.0f);
}

// Without falloff each push has length 1, so the components show the direction alone. The
// particles sit at distances other than 1 to prove that the offset from the force is normalised.
TEST_F(QySgParticleForceBaseTest, EachKindPushesAlongItsDirection) {
  auto* point = new QyDefParticleForcePointNode;
  point->m_uiFalloffType = 0;
  QySgParticleForceBase* pointForce = Force(point, 1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(Push(pointForce, 1.0f, 3.0f, 0.0f).y, 1.0f);  // away from the origin
  EXPECT_EQ(Push(pointForce, 1.0f, 0.0f, 0.0f).y, 0.0f);        // at the origin: the zero vector
  auto* twist = new QyDefParticleForceTwistNode;
  twist->m_uiFalloffType = 0;
  QySgParticleForceBase* twistForce = Force(twist);
  const QyVector3 swirl = Push(twistForce, 2.0f, 0.0f, 0.0f);  // (2, 0, 0) x Z = (0, -2, 0)
  EXPECT_FLOAT_EQ(swirl.y, -1.0f);
  EXPECT_FLOAT_EQ(swirl.x, 0.0f);
  auto* directional = new QyDefParticleForceDirectionalNode;
  directional->m_uiFalloffType = 0;
  QyMatrix44 scaled;
  scaled.m[2][2] = 5.0f;  // Z normalised: the scale does not strengthen it
  // The particle's position plays no part for this kind, so (7, 7, 7) gives the same push along Z
  // as any other place would.
  EXPECT_FLOAT_EQ(Push(Force(directional, 0, 0, 0, scaled), 7.0f, 7.0f, 7.0f).z, 1.0f);
}

// (0, 0.8, 0.6) has length 1, so its cosine with the Z axis is simply 0.6. With directional
// falloff that cosine is the weight, without it only its sign counts, and in the plane both are 0.
TEST_F(QySgParticleForceBaseTest, TheBidirectionalForcePushesAwayFromItsPlane) {
  for (std::uint32_t falloff : {0u, 1u}) {
    auto* d = new QyDefParticleForceBidirectionalNode;
    d->m_uiFalloffType = 0;
    d->m_uiDirectionalFalloff = falloff;
    QySgParticleForceBase* force = Force(d);
    const float slanted = falloff ? 0.6f : 1.0f;  // the cosine, or its sign
    EXPECT_FLOAT_EQ(Push(force, 0.0f, 0.8f, 0.6f).z, slanted) << falloff;
    EXPECT_FLOAT_EQ(Push(force, 0.0f, 0.8f, -0.6f).z, -slanted) << falloff;
    EXPECT_EQ(Push(force, 3.0f, 0.0f, 0.0f).z, 0.0f) << falloff;  // in the plane
  }
}

// The weight is full up to the cone angle of 45 degrees, drops over the next 10 and is 0 from 55
// on. The angles tested lie on the axis, inside the cone, within the band, beyond it and straight
// behind.
TEST_F(QySgParticleForceBaseTest, TheConeWeighsByTheAngleFromItsAxis) {
  auto* d = new QyDefParticleForceConeNode;
  d->m_uiFalloffType = 0;
  // The expected values below are written for these defaults, so a changed default stops the test
  // here instead of failing in the middle of the curve.
  ASSERT_EQ(d->m_fConeAngle, 45.0f);
  ASSERT_EQ(d->m_fFalloffAngle, 10.0f);
  QySgParticleForceBase* force = Force(d);
  const float radians = 0.017453292f;
  const auto at = [&](float degrees) {
    // The particle is put on the unit circle in the XZ plane at the given angle from Z. Only the
    // length of the push is compared, which is the weight because the strength is 1.
    return QyVector3::Length(Push(force, std::sin(degrees * radians), 0.0f, std::cos(degrees * radians)));
  };
  EXPECT_FLOAT_EQ(at(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(at(30.0f), 1.0f);
  const float a = std::cos(45.0f * radians);
  const float b = std::cos(55.0f * radians);
  // The band is linear in the cosine, not in the angle: halfway at 50 degrees the weight is about
  // 0.518 and not 0.5.
  EXPECT_NEAR(at(50.0f), (std::cos(50.0f * radians) - b) / (a - b), 1e-5f);
  EXPECT_EQ(at(60.0f), 0.0f);
  EXPECT_EQ(at(180.0f), 0.0f);
}

// The distance from the axis decides the mix of a pull inwards and a push along Z. Besides the
// three zones, the test takes the two set-ups where the mix cannot be computed in the ordinary
// way: equal radii and a matrix without an inverse.
TEST_F(QySgParticleForceBaseTest, TheFunnelBlendsPullAndPushAndSurvivesDegenerateSetUps) {
  auto* d = new QyDefParticleForceFunnelNode;
  d->m_uiFalloffType = 0;
  QySgParticleForceBase* force = Force(d);
  const QyVector3 far = Push(force, 5.0f, 0.0f, 0.0f);  // beyond 3: pulled straight in
  EXPECT_FLOAT_EQ(far.x, -1.0f);
  EXPECT_FLOAT_EQ(far.z, 0.0f);
  const QyVector3 near = Push(force, 0.5f, 0.0f, 0.0f);  // inside 1: pushed along Z
  EXPECT_FLOAT_EQ(near.z, 1.0f);
  const QyVector3 between = Push(force, 2.0f, 0.0f, 0.0f);  // k = 0.5: half and half
  // Half a pull (-0.5, 0, 0) and half a push (0, 0, 0.5) are summed and the sum made unit length,
  // which gives 0.707 on each axis instead of 0.5.
  EXPECT_FLOAT_EQ(between.x, -std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(between.z, std::sqrt(0.5f));
  // Equal radii: at that radius fully pulled, never 0 / 0.
  d->m_fInnerRadius = d->m_fOuterRadius = 2.0f;
  const QyVector3 edge = Push(force, 2.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(edge.x, -1.0f);
  EXPECT_TRUE(std::isfinite(edge.z));
  // A flattened node has no inverse: nothing is added.
  QyMatrix44 flat;
  flat.m[0][0] = flat.m[1][1] = flat.m[2][2] = 0.0f;
  auto* other = new QyDefParticleForceFunnelNode;
  other->m_uiFalloffType = 0;
  const QyVector3 none = Push(Force(other, 0, 0, 0, flat), 5.0f, 0.0f, 0.0f);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.z, 0.0f);
}

// The offset must stay within its limits, move by no more than the step in one update, and return
// to 0 when the randomising ends. The draws are random, so the test checks bounds and not exact
// values.
TEST_F(QySgParticleForceBaseTest, TheRandomWalkStaysWithinItsLimits) {
  auto* d = new QyDefParticleForcePointNode;
  d->m_uiRandomise = 1;
  QySgParticleForceBase* force = Force(d);
  for (int i = 0; i < 20; ++i) force->Update();  // limits 0: both offsets stay 0
  EXPECT_EQ(force->GetStrengthOffset(), 0.0f);
  EXPECT_EQ(force->GetReachOffset(), 0.0f);
  d->m_fRandomiseForceMin = -0.5f;
  d->m_fRandomiseForceMax = 0.25f;
  d->m_fRandomiseForceMultipler = 0.1f;
  float previous = 0.0f;
  for (int i = 0; i < 200; ++i) {
    force->Update();
    EXPECT_LE(force->GetStrengthOffset(), 0.25f);
    EXPECT_GE(force->GetStrengthOffset(), -0.5f);
    // Clamping can only shorten a move, since the previous offset was already within the limits;
    // the small allowance is for rounding.
    EXPECT_LE(std::fabs(force->GetStrengthOffset() - previous), 0.1f + 1e-6f);
    previous = force->GetStrengthOffset();
  }
  d->m_uiRandomise = 0;
  force->Update();
  EXPECT_EQ(force->GetStrengthOffset(), 0.0f);
}

// A force placed under a system belongs to that system's list only, and one placed without a
// system goes to the manager's global list. The name check at entry concerns point forces here,
// and ResetAll fills the list without it, which is how the third force gets in.
TEST_F(QySgParticleForceBaseTest, InstancingEntersEachForceOnceInItsScope) {
  QyParticleManager* manager = QyParticleManager::Find();
  ParticleScene& made = BuildBasic(1);
  auto* local = new QyDefParticleForceDirectionalNode;
  definitions.emplace_back(local);
  auto* inside = static_cast<QySgParticleForceBase*>(Place(local, made.System()));
  EXPECT_EQ(inside->GetOwnerSystem(), made.System());
  EXPECT_EQ(made.System()->GetLocalForces().GetCount(), 1);
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 0);

  QySgParticleForceBase* global = Force(new QyDefParticleForcePointNode, 0, 0, 0, QyMatrix44(), "push");
  EXPECT_EQ(global->GetOwnerSystem(), nullptr);
  // Stops before the list is indexed below if the force never entered it.
  ASSERT_EQ(manager->GetGlobalForces().GetCount(), 1);
  // A second global point force of the same name stays out until ResetAll.
  QySgParticleForceBase* second = Force(new QyDefParticleForcePointNode, 0, 0, 0, QyMatrix44(), "push");
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 1);
  EXPECT_EQ(manager->GetGlobalForces()[0], global);
  // Another kind has no name check.
  Force(new QyDefParticleForceTwistNode, 0, 0, 0, QyMatrix44(), "push");
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 2);
  manager->ResetAll();
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 3);
  // IndexOf returns the count for a missing entry, so a different value means that the second
  // force is now in the list.
  EXPECT_NE(manager->GetGlobalForces().IndexOf(second), manager->GetGlobalForces().GetCount());
}

// Follows both branches of the release: a global force that is not in the list takes out the first
// entry of its name, while a local one leaves the global list alone even when a name there
// matches.
TEST_F(QySgParticleForceBaseTest, ReleasingAGlobalForceTakesItsEntryOrTheFirstOfItsName) {
  QyParticleManager* manager = QyParticleManager::Find();
  QySgParticleForceBase* first = Force(new QyDefParticleForcePointNode, 0, 0, 0, QyMatrix44(), "push");
  ASSERT_EQ(manager->GetGlobalForces().GetCount(), 1);
  // A global force out of the list (its name was taken) releases the first
  // entry of its name when it goes.
  auto* d = new QyDefParticleForcePointNode;
  definitions.emplace_back(d);
  QyNodePtr loose;
  // Instanced directly and not through the helper, so the test holds the handle itself and decides
  // when the force goes.
  d->CreateInstance(loose, 0, "push", nullptr);
  ASSERT_EQ(manager->GetGlobalForces().GetCount(), 1);
  // Counted once the second force exists, so the only change up to the later check is the
  // reference that the global list gives up.
  const int before = first->GetRefCount();
  // Its last reference goes once the manager's runtime list lets it go.
  manager->RemoveSgNode(static_cast<QySgNode*>(loose.Get()));
  loose.Release();
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 0);
  // The entry is gone but the first force lives on, one reference poorer.
  EXPECT_EQ(first->GetRefCount(), before - 1);
  // A local force only forgets its system: a global force of its name stays.
  Force(new QyDefParticleForceTwistNode, 0, 0, 0, QyMatrix44(), "push");
  ASSERT_EQ(manager->GetGlobalForces().GetCount(), 1);
  ParticleScene& made = BuildBasic(1);
  auto* local = new QyDefParticleForceTwistNode;
  definitions.emplace_back(local);
  QyNodePtr inside;
  local->CreateInstance(inside, 0, "push", made.System());
  ASSERT_EQ(made.System()->GetLocalForces().GetCount(), 1);
  // The system's list and then the manager's runtime list let the force go first, so that the
  // handle's release below is the one that ends it.
  made.System()->GetLocalForces().DetachAll();
  manager->RemoveSgNode(static_cast<QySgNode*>(inside.Get()));
  inside.Release();
  EXPECT_EQ(manager->GetGlobalForces().GetCount(), 1);
}

// Reads the drawing back from recorded lines. For the point force the strength line comes last,
// with k = 2 x 1.5 = 3 added on each axis; for the cone the lines of the inner angle come first.
TEST_F(QySgParticleForceBaseTest, DebugDrawingShowsTheStrengthAndTheCone) {
  auto* d = new QyDefParticleForcePointNode;
  d->m_fForce = 2.0f;
  QySgParticleForceBase* force = Force(d, 1.0f, 0.0f, 0.0f);
  force->SetForceMultiplier(1.5f);
  RecordingDebugManager debug;
  force->DebugRender();
  // The wire sphere's circles, then the strength line.
  ASSERT_FALSE(debug.lines.empty());
  const RecordingDebugManager::Line& strength = debug.lines.back();
  EXPECT_EQ(strength.from.x, 1.0f);
  EXPECT_FLOAT_EQ(strength.to.x, 4.0f);
  EXPECT_FLOAT_EQ(strength.to.y, 3.0f);
  EXPECT_EQ(strength.colour.value, 0x80808000u);
  // Emptied so that the check below sees only what the disabled force draws.
  debug.lines.clear();
  force->SetBaseFlags(force->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  force->DebugRender();
  EXPECT_TRUE(debug.lines.empty());

  QySgParticleForceBase* cone = Force(new QyDefParticleForceConeNode);
  cone->DebugRender();
  ASSERT_GE(debug.lines.size(), 8u);
  EXPECT_EQ(debug.lines[0].colour.value, 0x80008000u);
  // The cone's lines have length 1, so their ends give the sine and cosine of the angle directly:
  // 45 degrees for the inner cone and 45 + 10 = 55 for the outer.
  EXPECT_NEAR(debug.lines[0].to.y, std::sin(45.0f * 0.017453292f), 1e-6f);
  const auto outer =
      std::find_if(debug.lines.begin(), debug.lines.end(),
                   [](const RecordingDebugManager::Line& line) { return line.colour.value == 0x80004000u; });
  ASSERT_NE(outer, debug.lines.end());
  EXPECT_NEAR(outer->to.z, std::cos(55.0f * 0.017453292f), 1e-6f);
}

// Each kind is decoded twice: from a block of its exact size, which must fill the fields, and from
// one that is 4 bytes shorter, which must be refused. The kinds share one list of stored words,
// cut to fit the size of each.
TEST_F(QySgParticleForceBaseTest, StoredDefinitionsEndAtTheirCatalogueSizes) {
  struct Case {
    QyDefParticleForceBase* definition;
    std::uint32_t size;
  };
  auto* bidirectional = new QyDefParticleForceBidirectionalNode;
  auto* cone = new QyDefParticleForceConeNode;
  auto* funnel = new QyDefParticleForceFunnelNode;
  auto* point = new QyDefParticleForcePointNode;
  const Case cases[] = {{point, 320}, {bidirectional, 324}, {cone, 328}, {funnel, 336}};
  const std::vector<StoredWord> words = {
      {QyDefParticleForceBase::STORED_FORCE, StoredFloat(2.5f)},
      {QyDefParticleForceBase::STORED_FALLOFF_TYPE, 0},
      {QyDefParticleForceBase::STORED_FALLOFF_POWER, 0xFFFFFFFEu},
      {QyDefParticleForceBase::STORED_RANDOM_FALLOFF_MUL, StoredFloat(3.0f)},
      {QyDefParticleForceBase::STORED_GROUP_ID, 9},
      {QyDefParticleForceBidirectionalNode::STORED_DIRECTIONAL_FALLOFF, 1},
      {QyDefParticleForceConeNode::STORED_FALLOFF_ANGLE, StoredFloat(20.0f)},
      {QyDefParticleForceFunnelNode::STORED_PUSH_MULTIPLIER, StoredFloat(7.0f)},
  };
  std::vector<QyNodePtr> holds;
  // The handles take all four definitions before the first check, so a failed assertion that
  // leaves the test early still releases them.
  for (const Case& c : cases) holds.emplace_back(c.definition);
  for (const Case& c : cases) {
    EXPECT_EQ(c.definition->GetClassDesc()->GetClassId().m_uiInstanceSize, c.size);
    std::vector<StoredWord> own;
    for (const StoredWord& word : words) {
      // Drops the words that start at or beyond the end of this kind's block, as they belong to
      // larger kinds.
      if (word.first < c.size) own.push_back(word);
    }
    ASSERT_TRUE(DecodeStoredParticleDef(*c.definition, StoredParticleDef(c.size, own))) << c.size;
    EXPECT_EQ(c.definition->m_fForce, 2.5f);
    EXPECT_EQ(c.definition->m_uiFalloffType, 0u);
    EXPECT_EQ(c.definition->m_iFalloffPower, -2);  // read as signed
    EXPECT_EQ(c.definition->m_fRandomiseFalloffMultipler, 3.0f);
    EXPECT_EQ(c.definition->GetGlobalAffectorGroupId(), 9u);
    // A fresh object of the same kind still has its default values, which shows whether the
    // refused block below changed anything.
    QyNodePtr shortHold(c.definition->CreateNew());
    auto* shortOne = static_cast<QyDefParticleForceBase*>(shortHold.Get());
    std::vector<std::uint8_t> block = StoredParticleDef(c.size, own);
    block.resize(c.size - 4);
    EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block)) << c.size;
    // The short block also carries a force of 2.5, so the default of 1 shows that the failed
    // decode did not store it.
    EXPECT_EQ(shortOne->m_fForce, 1.0f);
  }
  // The kinds' own fields are checked after the loop, because the base pointer used in it cannot
  // reach them.
  EXPECT_EQ(bidirectional->m_uiDirectionalFalloff, 1u);
  EXPECT_EQ(cone->m_fFalloffAngle, 20.0f);
  EXPECT_EQ(funnel->m_fPushMultiplier, 7.0f);
}

}  // namespace
