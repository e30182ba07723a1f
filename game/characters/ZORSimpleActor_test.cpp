/*
 * Checks the simple actor's head look, the joint it is built on and the actor's saved record. The
 * actor tests share a fixture whose model has six bones: they start stares, step time with Run
 * where it matters, and compare mode, weight and angles with values worked out from the 3 rad/s
 * phase. The joint tests feed a single joint with a target and a time step, which shows clamping,
 * turn rates and easing apart from the actor. The save test writes one actor, reads it into
 * another and then tries a refused permission.
 */
#include "game/characters/ZORSimpleActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game/characters/ZORActorHelpers.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using ZORActorHelpers::kPi;

// An actor whose own state variables are a map.
class TestActor : public ZORSimpleActor {
 public:
  // Looked up each time a stare starts, so a test must fill it before the stare call.
  std::map<std::string, float> variables;

 protected:
  // A name that is not in the map leaves `out` as it was, so the limit passed in keeps its earlier
  // value.
  bool ReadOwnFloat(const char* name, float& out) const override {
    const auto found = variables.find(name);
    if (found == variables.end()) return false;
    out = found->second;
    return true;
  }
};

// A world matrix facing `heading` degrees (pan = atan2(x, z)) at `at`.
XQMatrix4 Facing(float heading, const XQVector3& at) {
  // A heading of 90 degrees gives at = (1, 0, 0) and right = (0, 0, -1), so atan2(x, z) of the
  // facing axis returns the heading.
  const float r = heading * kPi / 180.0f;
  XQMatrix4 m;
  m.right = XQVector3(std::cos(r), 0.0f, -std::sin(r));
  m.up = XQVector3(0.0f, 1.0f, 0.0f);
  m.at = XQVector3(std::sin(r), 0.0f, std::cos(r));
  m.pos = at;
  return m;
}

// A character model: a neck (id 1) under the three joints and the look bone,
// all facing +z at head height.
class ZORSimpleActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const XQVector3 head(0.0f, 1.7f, 0.0f);
    // The head's parent carries the axes that the head joint's corrections
    // (-90 about X, then -90 about Y) bring to the body's facing.
    XQMatrix4 neckAxes;
    // With C as the turn about X followed by the turn about Y, the neck gets inverse(C) x facing.
    // The joint's corrections put C in front again, the two cancel, and a plain facing of 0
    // degrees remains.
    neckAxes.SetRotationX(-kPi / 2.0f);
    XQMatrix4 aboutY;
    aboutY.SetRotationY(-kPi / 2.0f);
    neckAxes.PostMultiply(aboutY);
    neckAxes.InvertAffine();
    neckAxes.PostMultiply(Facing(0.0f, head));
    // The neck and the spine take indices 0 and 1, so the head is bone 2 and the lower joints are
    // 3 and 4. The lower joints hang from the spine because they have no axis corrections to
    // cancel.
    const std::int32_t neck = m_model.AddBone(1, neckAxes, -1);
    const std::int32_t spine = m_model.AddBone(2, Facing(0.0f, head), -1);
    m_model.AddBone(ZOR_BONE_HEAD, Facing(0.0f, head), neck);
    m_model.AddBone(ZOR_BONE_SECOND_JOINT, Facing(0.0f, head), spine);
    m_model.AddBone(ZOR_BONE_THIRD_JOINT, Facing(0.0f, head), spine);
    // Placed 0.1 above and 0.1 in front of the head bone, so that a head position read from the
    // wrong bone shows up.
    m_model.AddBone(ZOR_BONE_LOOK, Facing(0.0f, XQVector3(0.0f, 1.8f, 0.1f)), spine);
    // The bones must be on the model and the model on the actor before FindHeadBones looks them
    // up.
    m_actor.AttachModel(&m_model);
    m_actor.FindHeadBones();
  }
  void TearDown() override { m_actor.RemoveModel(); }

  // The 1e-4 slack absorbs rounding in the summed time, which could otherwise add a frame: 0.5 s
  // in steps of 0.01 gives 50 updates.
  void Run(float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) m_actor.Update(dt);
  }

  ScopedThrowingFatalReporter m_fatal;
  // Declared before the actor and so destroyed after it, since members go in reverse order.
  FakeBoneModel m_model;
  TestActor m_actor;
};

TEST_F(ZORSimpleActorTest, TypeBonesAndHeadPosition) {
  EXPECT_EQ(m_actor.m_type, 100);
  EXPECT_EQ(m_actor.m_headBoneIndex, 2);
  EXPECT_EQ(m_actor.m_secondJointBoneIndex, 3);
  EXPECT_EQ(m_actor.m_thirdJointBoneIndex, 4);
  XQVector3 head;
  ASSERT_TRUE(m_actor.GetHeadPosition(head));
  EXPECT_EQ(head, XQVector3(0.0f, 1.8f, 0.1f));
  // Without a model there is no look bone to read, and the permission is still at its default.
  ZORSimpleActor plain;
  EXPECT_FALSE(plain.GetHeadPosition(head));
  EXPECT_EQ(plain.GetProceduralModificationsPermission(), ZOR_IK_AUTO);
}

// Follows one stare through its modes. After 0.5 s the phase is 1.5, just under pi/2 (1.5708);
// 0.03 s more makes it 1.59, which ends the blend-in. On the way out 0.5 s leaves 0.0708, so the
// stare flag is still set, and the next 0.05 s takes the phase below 0 and clears it.
TEST_F(ZORSimpleActorTest, AStareOfTimeZeroBlendsInHoldsAndBlendsOutOnStop) {
  m_actor.StareAtLocation(XQVector3(1.0f, 1.7f, 5.0f), 0.0f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_BLENDING_IN);
  EXPECT_EQ(m_actor.GetJoint(0).GetPanLimit(), 40.0f);
  EXPECT_EQ(m_actor.GetJoint(0).GetUpperTiltLimit(), 15.0f);
  EXPECT_EQ(m_actor.GetJoint(0).GetLowerTiltLimit(), -25.0f);
  EXPECT_EQ(m_actor.GetJoint(1).GetPanLimit(), 32.0f);
  EXPECT_EQ(m_actor.GetJoint(2).GetLowerTiltLimit(), -25.0f);
  // The blend in takes pi/6 s (0.5236).
  Run(0.5f, 0.01f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_BLENDING_IN);
  EXPECT_NEAR(m_actor.GetStareWeight(), std::sin(1.5f), 1e-3f);
  Run(0.03f, 0.01f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_HELD);
  EXPECT_EQ(m_actor.GetStareWeight(), 1.0f);
  // Held for a long time: time 0 never runs out.
  Run(20.0f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_HELD);
  EXPECT_TRUE(m_actor.IsStaring());
  EXPECT_EQ(m_actor.GetMoveAnimationRate(false), 0.2f);
  EXPECT_EQ(m_actor.GetMoveAnimationRate(true), 0.1f);
  // The overrides carry the weight.
  ASSERT_TRUE(m_model.overridden[2]);
  EXPECT_EQ(m_model.overrides[2].rotation, 1.0f);
  // The head looks 11.3 degrees to the side (atan 1/5) and each joint turned.
  EXPECT_NEAR(m_actor.GetJoint(0).GetCurrentPan(), 11.3099f, 1e-2f);
  // The 11.3 degrees lie within both the head's 40-degree limit and the lower joint's 32, so
  // neither joint is clamped.
  EXPECT_NEAR(m_actor.GetJoint(1).GetCurrentPan(), 11.3099f, 1e-2f);

  m_actor.StopStaring();
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_BLENDING_OUT);
  Run(0.5f, 0.01f);
  EXPECT_TRUE(m_actor.IsStaring());
  Run(0.05f, 0.01f);
  EXPECT_FALSE(m_actor.IsStaring());
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_NONE);
  EXPECT_EQ(m_actor.GetStareWeight(), 0.0f);
  EXPECT_EQ(m_actor.GetMoveAnimationRate(false), 1.0f);
}

// After 19 frames of 0.05 s about 0.05 s remain, and the blend-in has long ended at 0.52 s. Two
// more frames take the time to 0, where it is held at exactly 0, and the last second is longer
// than the blend-out needs.
TEST_F(ZORSimpleActorTest, ATimedStareRunsOut) {
  m_actor.StareAtLocation(XQVector3(0.0f, 1.7f, 5.0f), 1.0f);
  Run(0.95f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_HELD);
  Run(0.1f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_BLENDING_OUT);
  EXPECT_EQ(m_actor.GetStareTime(), 0.0f);
  Run(1.0f);
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_NONE);
}

TEST_F(ZORSimpleActorTest, IkOffFreezesTheHeadLookButStaresAreStillSet) {
  m_actor.StareAtLocation(XQVector3(3.0f, 1.7f, 5.0f), 2.0f);
  Run(0.2f);
  const float weight = m_actor.GetStareWeight();
  const float pan = m_actor.GetJoint(0).GetCurrentPan();
  m_actor.SetProceduralModificationsPermission(ZOR_IK_OFF);
  // Longer than the 1.8 s left, so the stare would have run out here if the timer were still
  // counting.
  Run(3.0f);
  EXPECT_EQ(m_actor.GetStareWeight(), weight);
  EXPECT_EQ(m_actor.GetJoint(0).GetCurrentPan(), pan);
  EXPECT_NEAR(m_actor.GetStareTime(), 1.8f, 1e-5f);
  // Stopping changes only the mode; the weight moves in UpdateHeadLook, which the permission holds
  // back.
  m_actor.StopStaring();
  EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_BLENDING_OUT);
  EXPECT_EQ(m_actor.GetStareWeight(), weight);
}

// Tries one component above the range, one below it and one that is not a number. Each round
// starts a good stare first, because the round before left the actor fading out.
TEST_F(ZORSimpleActorTest, InvalidPositionsStopTheStare) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const XQVector3 bad[] = {XQVector3(10000.5f, 0.0f, 0.0f), XQVector3(0.0f, -10000.5f, 0.0f),
                           XQVector3(0.0f, 0.0f, nan)};
  for (const XQVector3& position : bad) {
    m_actor.StareAtLocation(XQVector3(0.0f, 1.7f, 5.0f), 0.0f);
    ASSERT_TRUE(m_actor.IsStaring());
    m_actor.StareAtPositionWithSpeed(&position, 0.0f, 90.0f);
    EXPECT_EQ(m_actor.GetStareMode(), ZOR_STARE_BLENDING_OUT);
    // The refused position goes to StopStaring and never reaches StartStare, the place where a
    // position is stored.
    EXPECT_NE(m_actor.GetStarePosition(), position);
  }
  // Both ends of the range count as valid.
  EXPECT_TRUE(ZORSimpleActor::IsValidActorPosition(XQVector3(10000.0f, -10000.0f, 0.0f)));
  // A null position takes the stop path, which also puts the turn rate back to pi/2 for the next
  // stare.
  m_actor.StareAtPosition(nullptr, 1.0f);
  EXPECT_EQ(m_actor.GetStareTime(), 0.0f);
  EXPECT_EQ(m_actor.GetHeadTurnRate(), kPi / 2.0f);
}

// Two of the three limits are overridden, so the upper tilt has to keep its default of 15. The
// rate reads 0 after the call although the joints blend at pi/2: StareAtPosition starts the blends
// itself and then zeroes the rate.
TEST_F(ZORSimpleActorTest, StareAtPositionBlendsOnceAndHonoursTheOverrides) {
  m_actor.variables = {{"stare_max_pan", 60.0f}, {"stare_min_tilt", -10.0f}};
  const XQVector3 target(0.0f, 1.7f, 5.0f);
  m_actor.StareAtPosition(&target, 0.0f);
  EXPECT_EQ(m_actor.GetHeadTurnRate(), 0.0f);
  EXPECT_TRUE(m_actor.GetJoint(0).IsBlending());
  EXPECT_EQ(m_actor.GetJoint(0).GetBlendRate(), kPi / 2.0f);
  EXPECT_EQ(m_actor.GetJoint(0).GetPanLimit(), 60.0f);
  EXPECT_EQ(m_actor.GetJoint(0).GetUpperTiltLimit(), 15.0f);
  EXPECT_EQ(m_actor.GetJoint(0).GetLowerTiltLimit(), -10.0f);
  // The override stays in force for later stares.
  m_actor.variables.clear();
  // StartStare wrote the 60 into the actor's own field, and a lookup that finds nothing does not
  // bring back 40.
  m_actor.StareAtLocation(target, 0.0f);
  EXPECT_EQ(m_actor.GetJoint(0).GetPanLimit(), 60.0f);
}

TEST_F(ZORSimpleActorTest, StareAtObjectFollowsIt) {
  XQObjectForSetsRW other;
  XQMatrix4 place;
  place.pos = XQVector3(2.0f, 1.7f, 4.0f);
  other.SetLocalTransform(place, 0);
  // Bone -1 asks for the object's own position, which is stored at once, before the first update.
  m_actor.StareAtObject(&other, -1, 0.0f);
  EXPECT_EQ(m_actor.GetStarePosition(), place.pos);
  EXPECT_EQ(m_actor.GetHeadTurnRate(), 90.0f * kPi / 180.0f);
  place.pos = XQVector3(-2.0f, 1.7f, 4.0f);
  other.SetLocalTransform(place, 0);
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.GetStarePosition(), place.pos);
  // Beyond the valid range the last position stays.
  place.pos = XQVector3(-20000.0f, 1.7f, 4.0f);
  other.SetLocalTransform(place, 0);
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.GetStarePosition(), XQVector3(-2.0f, 1.7f, 4.0f));
  // Drops the actor's pointer to `other`, a local that is gone before the fixture's actor is.
  m_actor.StopStaring();
}

// ZOR_IK_ON is stored first because it differs from both the refused 3 and the default, so either
// one taking its place would be noticed. The expected text is the asserted expression itself, and
// rewording the condition changes it.
TEST_F(ZORSimpleActorTest, APermissionOutsideTheThreeIsFatalAndNotStored) {
  m_actor.SetProceduralModificationsPermission(ZOR_IK_ON);
  EXPECT_EQ(
      QyFatalTextOf([&] { m_actor.SetProceduralModificationsPermission(3); }),
      "Assert failure: (permission == ZOR_IK_OFF || permission == ZOR_IK_AUTO || permission == ZOR_IK_ON)");
  EXPECT_EQ(m_actor.GetProceduralModificationsPermission(), ZOR_IK_ON);
  // No object animator was given to this actor, so the assertion fires before the flag can be set.
  EXPECT_EQ(QyFatalTextOf([&] { m_actor.SetAutoCorrectionEnabled(false); }),
            "Assert failure: (m_objectAnimator)");
}

// A neck (id 1) facing `heading` at `at` and a joint bone under it, given
// to `joint` with symmetric limits; the joint's bone index.
std::int32_t AddJoint(FakeBoneModel& model, ZORHeadJoint& joint, float heading, const XQVector3& at,
                      float limit) {
  // The joint measures its angles from the parent bone, so the neck carries the heading; both
  // bones share one place and facing.
  const std::int32_t neck = model.AddBone(1, Facing(heading, at), -1);
  const std::int32_t bone = model.AddBone(ZOR_BONE_SECOND_JOINT, Facing(heading, at), neck);
  joint.SetBone(bone);
  joint.SetLimits(limit, limit, -limit);
  return bone;
}

TEST(ZORHeadJointTest, PanIsClampedBeforeTheBodyTurnIsAdded) {
  // The neck faces 60 degrees while the body (entity) faces 0; the target
  // lies straight ahead of the body: -60 degrees from the neck, clamped to
  // -32, then the 60-degree body turn added.
  FakeBoneModel model;
  ZORHeadJoint joint;
  const std::int32_t bone = AddJoint(model, joint, 60.0f, XQVector3(0.0f, 1.7f, 0.0f), 32.0f);
  // Replaces the symmetric limits from AddJoint, so that pan and tilt clamp at different values.
  joint.SetLimits(32.0f, 25.0f, -25.0f);
  const XQVector3 target(0.0f, 1.7f, 10.0f);
  float pan = 0.0f;
  float tilt = 0.0f;
  float bodyTurn = 0.0f;
  ASSERT_TRUE(joint.ComputeAngles(&model, target, pan, tilt, bodyTurn, true));
  EXPECT_NEAR(pan, -60.0f, 1e-3f);
  EXPECT_NEAR(tilt, 0.0f, 1e-3f);
  EXPECT_NEAR(bodyTurn, 60.0f, 1e-3f);
  // Unblended, 180 degrees per second: 0.1 s moves 18 degrees, 1 s reaches 28.
  joint.Update(0.1f, &model, 1.0f, target, true, true);
  EXPECT_NEAR(joint.GetCurrentPan(), 18.0f, 1e-3f);
  // -32 + 60 = 28: the remaining 10 degrees take far less than the second given.
  joint.Update(1.0f, &model, 1.0f, target, true, true);
  EXPECT_NEAR(joint.GetCurrentPan(), 28.0f, 1e-3f);
  // Tilt: a target far below is clamped to the lower limit, at 126 degrees per second.
  const XQVector3 below(0.0f, -100.0f, 0.1f);
  joint.Update(0.1f, &model, 1.0f, below, true, true);
  EXPECT_NEAR(joint.GetCurrentTilt(), 12.6f, 1e-3f);
  // A downward look counts as positive in the current tilt, so the lower limit of -25 ends at +25.
  joint.Update(1.0f, &model, 1.0f, below, true, true);
  EXPECT_NEAR(joint.GetCurrentTilt(), 25.0f, 1e-3f);
  // Not staring: back to neutral.
  joint.Update(1.0f, &model, 0.5f, target, false, true);
  EXPECT_EQ(joint.GetCurrentPan(), 0.0f);
  EXPECT_EQ(joint.GetCurrentTilt(), 0.0f);
  ASSERT_TRUE(model.overridden[static_cast<std::size_t>(bone)]);
  EXPECT_EQ(model.overrides[static_cast<std::size_t>(bone)].rotation, 0.5f);
}

TEST(ZORHeadJointTest, BlendsEaseInAndTheOverrideIsPanTimesTilt) {
  FakeBoneModel model;
  ZORHeadJoint joint;
  // Limits of 90 degrees keep the 30 and 20 used below from being clamped.
  const std::int32_t bone = AddJoint(model, joint, 0.0f, XQVector3(0.0f, 1.0f, 0.0f), 90.0f);
  const std::int32_t neck = model.GetBoneInfo(bone);
  // A rate of 0 starts no blend.
  joint.StartBlend(0.0f);
  EXPECT_FALSE(joint.IsBlending());
  joint.StartBlend(kPi / 2.0f);
  // A target 30 degrees to the side and 20 below the horizon.
  const float p = 30.0f * kPi / 180.0f;
  const float t = 20.0f * kPi / 180.0f;
  // A point one unit from the joint, which sits at height 1, so the two angles can be read
  // straight from the sines and cosines.
  const XQVector3 target(std::sin(p) * std::cos(t), 1.0f - std::sin(t), std::cos(p) * std::cos(t));
  joint.Update(0.5f, &model, 1.0f, target, true, false);
  // Phase pi/4: s = 0.7071 of the way.
  EXPECT_NEAR(joint.GetCurrentPan(), 30.0f * std::sin(kPi / 4.0f), 1e-3f);
  EXPECT_NEAR(joint.GetCurrentTilt(), 20.0f * std::sin(kPi / 4.0f), 1e-3f);
  // 1.1 s in all at pi/2 rad/s passes the phase of pi/2, which ends the blend on the target.
  joint.Update(0.6f, &model, 1.0f, target, true, false);
  EXPECT_FALSE(joint.IsBlending());
  EXPECT_NEAR(joint.GetCurrentPan(), 30.0f, 1e-3f);
  EXPECT_NEAR(joint.GetCurrentTilt(), 20.0f, 1e-3f);
  // qPan x qTilt: (cos 15, 0, sin 15, 0) x (cos 10, sin 10, 0, 0).
  const QyQuaternion& q = model.overrides[static_cast<std::size_t>(bone)].record.m_qRotation;
  const float cp = std::cos(p / 2.0f), sp = std::sin(p / 2.0f), ct = std::cos(t / 2.0f),
              st = std::sin(t / 2.0f);
  EXPECT_NEAR(q.w, cp * ct, 1e-5f);
  EXPECT_NEAR(q.x, cp * st, 1e-5f);
  EXPECT_NEAR(q.y, sp * ct, 1e-5f);
  // The minus sign fixes the order of the product: tilt times pan would give +sp * st here.
  EXPECT_NEAR(q.z, -sp * st, 1e-5f);

  // No parent bone or no entity transform: no angles.
  float a = 0.0f, b = 0.0f, c = 0.0f;
  // The neck is a root bone, so a joint set on it has no parent to measure from.
  ZORHeadJoint orphan;
  orphan.SetBone(neck);
  EXPECT_FALSE(orphan.ComputeAngles(&model, target, a, b, c, true));
  model.hasEntity = false;
  EXPECT_FALSE(joint.ComputeAngles(&model, target, a, b, c, true));
  // A joint that was never given a bone ignores the update.
  ZORHeadJoint inactive;
  inactive.Update(1.0f, &model, 1.0f, target, true, true);
  EXPECT_EQ(inactive.GetCurrentPan(), 0.0f);
}

// An actor whose permission can be set to any value, as a damaged save holds.
class PokedActor : public ZORSimpleActor {
 public:
  // Writes the field directly, past the setter's assertion.
  void ForcePermission(std::uint32_t value) { m_proceduralModificationsPermission = value; }
};

class ZORSimpleActorSaveTest : public ::testing::Test {
 protected:
  AnimationTestPlatform m_platform;
  FakeLogic m_logic;
};

// The actor's own 48 bytes are two adjust floats (8), the flag (4), the position (12), five floats
// for times and limits (20) and the permission (4), after 128 of the parent. Each value set here
// differs from its default, so a field that was not restored fails its comparison.
TEST_F(ZORSimpleActorSaveTest, RoundTripAndARefusedPermission) {
  ZORSimpleActor saved;
  EXPECT_EQ(saved.GetSaveItems().TotalBytes(), 128u + 48u);
  saved.m_headAdjustPan = 12.0f;
  saved.m_headAdjustTilt = -3.0f;
  saved.m_headStare = true;
  saved.m_headStareAtPosition = XQVector3(1.0f, 2.0f, 3.0f);
  saved.m_headStareAtTime = 4.5f;
  saved.m_headStareAtDecayTime = 0.25f;
  saved.m_maxHeadPanAdjustRotation = 50.0f;
  saved.m_maxHeadTiltAdjustRotation = 20.0f;
  saved.m_minHeadTiltAdjustRotation = -30.0f;
  saved.SetProceduralModificationsPermission(ZOR_IK_ON);
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ZORSACTR");
  XQSaveGameImage image(save);
  const savedrecords::Bytes data = savedrecords::Data(image, number);
  ASSERT_EQ(data.size(), 176u);
  EXPECT_EQ(savedrecords::FloatAt(data, 128), 12.0f);
  // The flag fills four bytes: the position follows at 140 and the time at 152.
  EXPECT_EQ(savedrecords::U32At(data, 136), 1u);
  EXPECT_EQ(savedrecords::FloatAt(data, 152), 4.5f);
  EXPECT_EQ(savedrecords::U32At(data, 172), ZOR_IK_ON);

  ZORSimpleActor loaded;
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ZORSACTR", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_headAdjustPan, 12.0f);
  EXPECT_EQ(loaded.m_headAdjustTilt, -3.0f);
  EXPECT_TRUE(loaded.m_headStare);
  EXPECT_EQ(loaded.m_headStareAtPosition, XQVector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(loaded.m_headStareAtTime, 4.5f);
  EXPECT_EQ(loaded.m_headStareAtDecayTime, 0.25f);
  EXPECT_EQ(loaded.m_maxHeadPanAdjustRotation, 50.0f);
  EXPECT_EQ(loaded.m_maxHeadTiltAdjustRotation, 20.0f);
  EXPECT_EQ(loaded.m_minHeadTiltAdjustRotation, -30.0f);
  EXPECT_EQ(loaded.GetProceduralModificationsPermission(), ZOR_IK_ON);

  // A stored permission of 3 fails the read.
  PokedActor poked;
  poked.ForcePermission(3);
  XQSaveGame badSave(20);
  // The cast passes the address of the ZORSimpleActor part, the class whose members the item list
  // describes.
  const std::uint32_t badNumber =
      savedrecords::Save(badSave, poked.GetSaveItems(), static_cast<ZORSimpleActor*>(&poked), "ZORSACTR");
  XQSaveGameImage badImage(badSave);
  ZORSimpleActor refused;
  // The record itself is complete; the load fails because CheckLoadedFields returns false for the
  // 3.
  EXPECT_EQ(savedrecords::Load(badImage, refused.GetSaveItems(), &refused, "ZORSACTR", badNumber),
            XQSaveItems::kLoadFailed);
}

}  // namespace
