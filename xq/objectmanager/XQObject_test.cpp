/*
 * Tests scene objects that hold a transform, a model, a collision model and animation controllers,
 * from the base class up to the runtime class. The save tests write an object, check values at
 * fixed byte offsets in its chunk and load that chunk into a second object. The other tests stand
 * small recording models and controllers in for real ones and compare the recorded calls, so the
 * order of the calls is checked as well as the results. Setting a model makes and deletes
 * animation parts, so the runtime fixture swaps in its own controllers only after the model is
 * set.
 */
#include "xq/objectmanager/XQObject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationControllerSkeletonRW.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/graphics/XQFrameQy.h"
#include "xq/graphics/XQFrameRW.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/objectmanager/XQObjectAnimator.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

// A loaded object must get back the same animation and logic object pointers that were registered
// with these two members before saving, so both have to live through the save and the load.
class XQObjectSaveTest : public ::testing::Test {
 protected:
  AnimationTestPlatform m_platform;
  FakeLogic m_logic;
};

TEST_F(XQObjectSaveTest, SizesAndChunkOrderOfObjectWithRouterAndController) {
  XQObjectForSetsRW object;
  // The qualified calls pick the list of one class level instead of the most derived one. Each
  // level appends 4 bytes: 120 for the base, then a field at offset 120 makes 124, and one at 124
  // makes 128.
  EXPECT_EQ(object.XQObject::GetSaveItems().TotalBytes(), 120u);
  EXPECT_EQ(object.XQObjectForSets::GetSaveItems().TotalBytes(), 124u);
  EXPECT_EQ(object.GetSaveItems().TotalBytes(), 128u);

  FakeAnimation* walk = m_platform.Animations().Add("walk");
  FakeLogicObject& attached = m_logic.Core().AddProcess();
  object.m_type = 7;
  object.m_shadowRadius = 2.5f;
  object.m_renderingPriority = -3;
  object.m_pAttachedToModel = &attached;
  object.m_attachedToBone = 9;
  XQMatrix4 transform;
  transform.pos = XQVector3(1, 2, 3);
  object.SetLocalTransform(transform, 0);
  // The object takes over both the router and the controller below, so the test deletes neither.
  object.m_router = new XQSimpleRouter(&object);
  object.m_router->m_speed = 4.0f;
  object.m_skeletalAnimationController = new XQAnimationControllerSkeleton(nullptr, 2);
  XQAnimationControllerEntry* entry = object.m_skeletalAnimationController->NewEntry();
  entry->m_animation = walk;
  // The entry is stored in slot 0 and counted by hand. Slot and count have to agree, because the
  // loaded controller is expected to report one entry and to return it for index 0.
  object.m_skeletalAnimationController->m_entries[0] = entry;
  object.m_skeletalAnimationController->m_numberOfEntries = 1;

  XQSaveGame save(20);
  const std::uint32_t number = Save(save, object.GetSaveItems(), &object, "OBJECT__");
  XQSaveGameImage image(save);
  // Chunks that a record refers to come before it, so the record can hold their numbers. Numbers
  // start at 1, which makes the controller chunk 3, the router chunk 4 and the object chunk 5.
  EXPECT_EQ(Idents(image),
            (std::vector<std::string>{"ACE_____", "HPA_____", "ANIMCTRL", "ROUTER__", "OBJECT__"}));
  const Bytes data = Data(image, number);
  ASSERT_EQ(data.size(), 128u);
  EXPECT_EQ(U32At(data, 0), 7u);
  EXPECT_EQ(U32At(data, 36), 3u);           // skeletal controller's chunk
  EXPECT_EQ(U32At(data, 40), 0u);           // no morph controller
  // Zero means "no chunk" in the chunk fields, but here it is the index of the first logic object,
  // so it is a real reference.
  EXPECT_EQ(U32At(data, 44), 0u);           // attached to logic object 0
  // The matrix starts at byte 52, and its position follows three rows of four floats, 3 * 16 = 48.
  // The 64-byte matrix ends at 116, which is where the pose chunk's number is read next.
  EXPECT_EQ(FloatAt(data, 52 + 48), 1.0f);  // the transform's position
  EXPECT_EQ(U32At(data, 116), 0u);          // no model, no pose chunk
  EXPECT_EQ(U32At(data, 120), 4u);
  EXPECT_EQ(U32At(data, 124), 0u);

  // The model comes first: it makes the object's controller.
  XQObjectForSetsRW loaded;
  FakeModel model(false);
  loaded.SetModel(&model);  // gives the object its controller and router
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "OBJECT__", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_type, 7);
  EXPECT_EQ(loaded.m_shadowRadius, 2.5f);
  EXPECT_EQ(loaded.m_renderingPriority, -3);
  EXPECT_EQ(loaded.m_pAttachedToModel, &attached);
  EXPECT_EQ(loaded.m_attachedToBone, 9);
  EXPECT_EQ(loaded.GetLocalTransform().pos.z, 3.0f);
  // Loading places the model exactly once and with flag 1, although the transform was set with
  // flag 0 before saving.
  EXPECT_EQ(model.m_transformFlags, std::vector<int>{1});
  EXPECT_EQ(loaded.m_router->m_speed, 4.0f);
  EXPECT_EQ(loaded.m_skeletalAnimationController->m_numberOfEntries, 1u);
  EXPECT_EQ(loaded.m_skeletalAnimationController->GetEntry(0)->m_animation, walk);

  // An object of the base class saved under the same identifier is refused.
  XQObjectForSets forSets;
  // The identifier matches but the record is 120 bytes where this class expects 124, so the load
  // stops with a size mismatch.
  XQObject plain;
  XQSaveGame other(20);
  const std::uint32_t plainNumber = Save(other, plain.GetSaveItems(), &plain, "OBJECT__");
  XQSaveGameImage otherImage(other);
  EXPECT_EQ(Load(otherImage, forSets.GetSaveItems(), &forSets, "OBJECT__", plainNumber),
            XQSaveItems::kLoadSizeMismatch);
}

// Gives the entity an animator with these channel counts; the entity holds it.
QySgAnimatorNode* GiveAnimator(QySgEntityNode* entity, std::uint32_t transforms, std::uint32_t deformers) {
  auto* animator = new QySgAnimatorNode;
  // Channels are the transforms and the deformers together: (2, 1) gives 3 channel states per
  // copy, but only 2 local matrices and 2 overrides.
  animator->AllocateArrays(transforms, deformers);
  entity->SetAnimator(animator);
  return animator;
}

// Fills each array with a byte of its own, so a swapped array or copy shows at once. With base 10
// the channel states hold 10 and 11, the local matrices 12 and 13, and the overrides, which have
// no second copy, 14.
void Stamp(QySgAnimatorNode& state, std::uint8_t base) {
  for (std::uint32_t copy = 0; copy < 2; ++copy) {
    std::memset(static_cast<void*>(state.GetChannelStates(copy)), static_cast<int>(base + copy),
                sizeof(QyAnimChannelState) * state.GetChannelCount());
    std::memset(static_cast<void*>(state.GetLocalMatrices(copy)), static_cast<int>(base + 2 + copy),
                sizeof(QyMatrix44) * state.GetTransformCount());
  }
  std::memset(static_cast<void*>(state.GetOverrides()), base + 4,
              sizeof(QyAnimChannelOverride) * state.GetTransformCount());
}

// Views a record as raw bytes, so that the tests can read back what Stamp wrote without knowing
// the record's fields.
const std::uint8_t* BytesOf(const void* record) {
  return static_cast<const std::uint8_t*>(record);
}

TEST_F(XQObjectSaveTest, ModelPoseRoundTripAndShortChunks) {
  // Drawing apart from the update: the frame buffer is 0, the update buffer 1.
  QyWindowManagerBase::SetBufferIndices(1, 0);
  QyWindowManagerBase::SetSeparateDraw(1);
  FakeModel model;
  XQObject object;
  object.SetModel(&model);
  // Each of the three matrices gets a different value in a different element of its last row, so a
  // mix-up cannot pass. Within a 64-byte matrix, m[3][0] lies at byte 48, m[3][1] at 52 and
  // m[3][2] at 56.
  model.Node()->GetLocalMatrixForWrite()->m[3][0] = 5.0f;
  model.Entity()->GetWorldMatrixForWrite()->m[3][1] = 6.0f;
  model.Entity()->GetDrawWorldMatrixForWrite()->m[3][2] = 7.0f;
  XQSaveGame save(20);
  std::uint32_t number = Save(save, object.GetSaveItems(), &object, "OBJECT__");
  {
    XQSaveGameImage image(save);
    // Without an animator the pose chunk holds just three matrices, 3 * 64 = 192 bytes.
    EXPECT_EQ(Data(image, 1).size(), 192u);  // no animation state
  }

  Stamp(*GiveAnimator(model.Entity(), 2, 1), 10);
  number = Save(save, object.GetSaveItems(), &object, "OBJECT__");
  XQSaveGameImage image(save);
  // The save now holds the chunks of both saves, so the pose's number is taken from the new object
  // record instead of being assumed to be 1.
  const std::uint32_t pose = U32At(Data(image, number), 116);
  const Bytes poseData = Data(image, pose);
  // The animator's data follows the 192 bytes of matrices. Two copies of 3 channel states at 80
  // bytes come first, which is why the second copy starts at 192 + 240, and the total is 1688
  // bytes.
  ASSERT_EQ(poseData.size(), 192u + 2 * 3 * 80 + 2 * 2 * 80 + 2 * 2 * 64 * 2 + 2 * 92);
  EXPECT_EQ(FloatAt(poseData, 48), 5.0f);
  EXPECT_EQ(FloatAt(poseData, 64 + 56), 7.0f);   // the frame buffer's world matrix second
  EXPECT_EQ(FloatAt(poseData, 128 + 52), 6.0f);  // the update buffer's world matrix comes third
  EXPECT_EQ(poseData[192], 10);                  // the frame buffer's copy first
  EXPECT_EQ(poseData[192 + 3 * 80], 11);

  FakeModel other;
  // The receiving entity needs an animator with the same counts before loading, because the saved
  // records are written into its existing arrays.
  QySgAnimatorNode* otherState = GiveAnimator(other.Entity(), 2, 1);
  XQObject loaded;
  loaded.SetModel(&other);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "OBJECT__", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(other.Node()->GetLocalMatrix().m[3][0], 5.0f);
  EXPECT_EQ(other.Entity()->GetWorldMatrixOfBuffer(1).m[3][1], 6.0f);
  EXPECT_EQ(other.Entity()->GetWorldMatrixOfBuffer(0).m[3][2], 7.0f);
  // The last byte of the last channel state and of the last override are checked, so a copy that
  // stops early fails. The expected 11, 12 and 14 are the values stamped with base 10.
  EXPECT_EQ(BytesOf(&otherState->GetChannelStates(1)[2])[79], 11);
  EXPECT_EQ(BytesOf(&otherState->GetLocalMatrices(0)[1])[0], 12);
  EXPECT_EQ(BytesOf(&otherState->GetOverrides()[1])[91], 14);

  // A pose saved with fewer records than the entity now has is refused.
  FakeModel bigger;
  GiveAnimator(bigger.Entity(), 3, 1);
  XQObject refused;
  refused.SetModel(&bigger);
  EXPECT_EQ(Load(image, refused.GetSaveItems(), &refused, "OBJECT__", number), XQSaveItems::kLoadFailed);
  // So is a pose chunk shorter than its three matrices.
  FakeModel plain;
  XQObject shortPose;
  shortPose.SetModel(&plain);
  SaveImageBuilder builder;
  Bytes record = Data(image, number);
  // A valid object record is reused and only its pose number is changed, to 1, the chunk added
  // first below. That chunk has 100 bytes where 192 are needed, so the failure can come only from
  // the pose.
  SaveImageBuilder::PutU32(record, 116, 1);
  builder.Add("QYANIM8R", Bytes(100, 0)).Add("OBJECT__", record);
  const Bytes bytes = builder.Build();
  XQSaveGameImage shortImage(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_EQ(Load(shortImage, shortPose.GetSaveItems(), &shortPose, "OBJECT__", 2), XQSaveItems::kLoadFailed);
  // These settings are static and would carry over into later tests, so they are put back.
  QyWindowManagerBase::SetSeparateDraw(0);
  QyWindowManagerBase::SetBufferIndices(0, 0);
}

// A model that logs the flags it is sent ("flags MASK=VALUE", hex) and its
// placements ("place X FLAG"), has bones whose transforms are placed at
// (index, 0, 0) and answers bone 6000 as given.
class FlagModel : public XQModel {
 public:
  // The log is held by reference, so several models can write to one log and it has to outlive
  // them all.
  FlagModel(std::vector<std::string>& log, bool hasBone6000) : m_log(log), m_hasBone6000(hasBone6000) {}
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetFlags(std::uint32_t mask, bool on) override {
    char text[48];
    std::snprintf(text, sizeof text, "flags %x=%d", mask, on ? 1 : 0);
    m_log.push_back(text);
  }
  void SetLocalTransform(const XQMatrix4& transform, int flag) override {
    // Only x goes into the log, cut to an integer: a placement at (4, 0, 0) with flag 1 reads
    // "place 4 1".
    m_log.push_back("place " + std::to_string(static_cast<int>(transform.pos.x)) + " " +
                    std::to_string(flag));
    // Kept whole because the log line says nothing about the rotation or the fourth column.
    m_lastPlaced = transform;
  }
  void GetBoneTransform(std::int32_t index, XQMatrix4& out) override {
    out = XQMatrix4::GetIdentity();
    out.pos = XQVector3(static_cast<float>(index), 0.0f, 0.0f);
  }
  // Answers with a bone index, 3, or -1 for a bone the model does not have. The index differs from
  // the id, so tests can tell which of the two an object returns.
  std::int32_t FindBone(std::int32_t boneId) override { return boneId == 6000 && m_hasBone6000 ? 3 : -1; }
  void SetOwnerObject(XQObject* object) override { m_owner = object; }
  // A fixed point that no test uses as a transform, so the source of a reported position is clear.
  void GetPosition(XQVector3& out) override { out = XQVector3(7.0f, 8.0f, 9.0f); }

  XQObject* m_owner = nullptr;
  XQMatrix4 m_lastPlaced;

 private:
  std::vector<std::string>& m_log;
  bool m_hasBone6000;
};

// A sets-level logic object whose graphic object is given.
class CarrierLogic : public XQLogicForChaptersForSetsObject {
 public:
  CarrierLogic(XQProcess* process, XQObject* graphic)
      : XQLogicForChaptersForSetsObject(process, "carrier"), m_graphic(graphic) {}
  // An object attached to this logic object reaches the bones through the graphic object returned
  // here. The pointer is not owned.
  XQObject* GetGraphicsObject() override { return m_graphic; }

 private:
  XQObject* m_graphic;
};

TEST(XQObjectTest, AnObjectWithoutAModelDrawsAndReportsNothing) {
  XQObjectForSets object;
  XQMatrix4 at = XQMatrix4::GetIdentity();
  at.pos = XQVector3(1.0f, 2.0f, 3.0f);
  object.SetLocalTransform(at, 0);
  // With no model there is nothing to send a flag to or to draw, and both calls have to return
  // quietly.
  object.EnableCollisions();
  object.Render(nullptr);
  XQSphere sphere;
  EXPECT_FALSE(object.GetBoundingSphere(sphere));
  EXPECT_FALSE(object.SetSubObjectVisibility("lid", false));
  XQVector3 position;
  object.GetPosition(position);
  EXPECT_EQ(position, XQVector3(1.0f, 2.0f, 3.0f));
  // An override wins over the transform's position when there is no model to ask.
  object.SetPositionOverride(XQVector3(4.0f, 5.0f, 6.0f));
  object.GetPosition(position);
  EXPECT_EQ(position, XQVector3(4.0f, 5.0f, 6.0f));

  // With a model the model's position comes before the transform's.
  std::vector<std::string> log;
  FlagModel model(log, false);
  XQObjectForSets placed;
  placed.SetModel(&model);
  EXPECT_EQ(model.m_owner, &placed);
  placed.GetPosition(position);
  EXPECT_EQ(position, XQVector3(7.0f, 8.0f, 9.0f));
  placed.RemoveModel();
  EXPECT_EQ(model.m_owner, nullptr);
}

TEST(XQObjectTest, TheCollisionFlagFollowsTheCollisionModelAndTheBone) {
  std::vector<std::string> log;
  FlagModel model(log, false);
  XQObject object;
  object.SetModel(&model);
  XQCollisionModel collision;
  // The steps run in order on one object, and each relies on the state the one before left. Flag
  // 20000 is sent as 1 only while a collision model is set, collisions are enabled and the object
  // is on no bone. Attaching therefore sends 0, and detaching sends 1 again without a new enable.
  const struct {
    const char* what;
    std::function<void()> step;
    std::vector<std::string> sent;
  } steps[] = {
      {"enable without collision model", [&] { object.EnableCollisions(); }, {"flags 20000=0"}},
      {"set collision model", [&] { object.SetCollisionModel(&collision); }, {"flags 20000=1"}},
      {"disable", [&] { object.DisableCollisions(); }, {"flags 20000=0"}},
      {"resend while disabled", [&] { object.ResendCollisionFlag(); }, {"flags 20000=0"}},
      {"enable", [&] { object.EnableCollisions(); }, {"flags 20000=1"}},
      {"attach to a bone", [&] { object.AttachToModel(nullptr, 2); }, {"flags 20000=0"}},
      {"detach", [&] { object.DetachFromModel(); }, {"flags 20000=1"}},
      {"remove collision model", [&] { object.RemoveCollisionModel(); }, {"flags e0000=0"}},
      {"deactivate", [&] { object.Deactivate(); }, {"flags 20000=0", "flags 20000=0"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    log.clear();
    s.step();
    EXPECT_EQ(log, s.sent);
  }
  // Removing the collision model and deactivating leave its owner pointer and the object's enabled
  // switch as they were.
  EXPECT_EQ(collision.GetOwner(), &object);
  EXPECT_TRUE(object.IsCollisionModelEnabled());
}

TEST(XQObjectTest, AnObjectOnABoneFollowsItUntilDetached) {
  std::vector<std::string> log;
  FlagModel carrierModel(log, false);
  XQObject carrier;
  carrier.SetModel(&carrierModel);
  XQProcess process;
  CarrierLogic logic(&process, &carrier);
  FlagModel model(log, false);
  XQObject object;
  object.SetModel(&model);

  object.AttachToModel(&logic, 4);
  // Attaching sends a collision flag to the same log, so it is cleared to leave only what the
  // update writes.
  log.clear();
  object.Update(0.1f);
  // The carrier's model puts bone 4 at (4, 0, 0), and the update takes that over as the object's
  // own transform and places the model there with flag 1.
  EXPECT_EQ(object.GetLocalTransform().pos, XQVector3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(log, (std::vector<std::string>{"place 4 1"}));

  object.DetachFromModel();
  EXPECT_EQ(object.m_attachedToBone, -1);
  EXPECT_EQ(object.m_pAttachedToModel, nullptr);
  log.clear();
  object.Update(0.1f);
  // Once detached, the object stays where the bone last put it, and an update no longer places the
  // model.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(object.GetLocalTransform().pos, XQVector3(4.0f, 0.0f, 0.0f));

  // The model is placed with the fourth column forced to (0, 0, 0, 1).
  XQMatrix4 odd = XQMatrix4::GetIdentity();
  odd.rightw = 5.0f;
  odd.posw = 2.0f;
  object.SetLocalTransform(odd, 0);
  EXPECT_EQ(model.m_lastPlaced.rightw, 0.0f);
  EXPECT_EQ(model.m_lastPlaced.posw, 1.0f);
  // The fourth column is changed only in the copy sent to the model; the object keeps its matrix
  // as it was given.
  EXPECT_EQ(object.GetLocalTransform().rightw, 5.0f);
}

TEST(XQObjectTest, TheReferenceBoneIs6000WhenTheModelHasIt) {
  std::vector<std::string> log;
  FlagModel with(log, true);
  FlagModel without(log, false);
  XQObjectForSetsRW object;
  EXPECT_EQ(object.GetReferenceBoneId(), -1);
  object.SetModel(&with);
  // The result is the bone's id and not the index 3 that the model answers with. Without a model,
  // or with one that lacks the bone, it is -1.
  EXPECT_EQ(object.GetReferenceBoneId(), 6000);
  object.SetModel(&without);
  EXPECT_EQ(object.GetReferenceBoneId(), -1);
  object.RemoveModel();
}

TEST(XQObjectTest, AnimationsWithoutTheirControllerAreFatal) {
  // Has to be in place before the calls below, so that a fatal report comes back as text and the
  // test can go on to the next case.
  ScopedThrowingFatalReporter reporter;
  std::vector<std::string> log;
  FlagModel model(log, false);
  model.SetName("crate");
  XQObjectForSetsRW bare;
  XQObjectForSetsRW modelled;
  modelled.AttachModel(&model);  // shown without the controllers SetModel makes
  const std::string rw = "XQObjectForSetsRW::";
  const std::string noModel =
      " - object has no skeletal animation controller (no model has been set on this "
      "object so it's not live).";
  const std::string noHierarchy =
      " - object has no skeletal animation controller (dff has not been exported with a hierarchy).";
  // The reason in each message depends on whether a model is present: the bare object gets empty
  // parentheses and "no model", the other the model's name and a reason about its export. The
  // morph messages name the base class even though the call is made on the runtime object.
  const struct {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { bare.SetSkeletalStateToAnimationEnd("open"); },
       rw + "SetSkeletalStateToAnimationEnd()" + noModel},
      {[&] { modelled.SetSkeletalStateToAnimationEnd("open"); },
       rw + "SetSkeletalStateToAnimationEnd('crate')" + noHierarchy},
      {[&] { bare.PlaySkeletalAnimation("open", false, 0.0f, nullptr, 0); },
       rw + "PlaySkeletalAnimation()" + noModel},
      {[&] { modelled.PlaySkeletalAnimation("open", false, 0.0f, nullptr, 0); },
       rw + "PlaySkeletalAnimation('crate')" + noHierarchy},
      {[&] { bare.SetDMorphStateToAnimationEnd("smile"); },
       "XQObjectForSets::SetDMorphStateToAnimationEnd() - object has no dmorph animation controller (no "
       "model "
       "has been set on this object so it's not live)."},
      {[&] { modelled.SetDMorphStateToAnimationEnd("smile"); },
       "XQObjectForSets::SetDMorphStateToAnimationEnd('crate') - object has no dmorph animation controller "
       "(dff has not been exported with blend shapes)."},
  };
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf(c.call), c.message);
  modelled.RemoveModel();
}

// --- The runtime object's animation -------------------------------------------------------------

// A model that logs its updates ("update NAME").
class PoseModel : public XQModel {
 public:
  PoseModel(std::vector<std::string>& log, const char* name) : m_log(log) { SetName(name); }
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  // Placements are left out of the log, so that it shows only poses and updates.
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}
  void Update() override { m_log.push_back(std::string("update ") + GetName()); }

 private:
  std::vector<std::string>& m_log;
};

// A controller that logs its updates ("WHAT update") and the poses it puts
// on models ("WHAT apply NAME T", T the newest instance's time, "-" for none).
template <class Base>
class LoggingController : public Base {
 public:
  LoggingController(XQModel* model, std::uint32_t entries, std::vector<std::string>& log, const char* what)
      : Base(model, entries), m_log(log), m_what(what) {}
  int Update(float step) override {
    m_log.push_back(m_what + " update");
    // The real update still runs, so the times that Apply logs afterwards have moved on by the
    // step.
    return Base::Update(step);
  }
  int Apply(XQModel* model) override {
    // The explicit this-> is needed because the base is a template parameter, and its members are
    // not found by plain name lookup.
    const XQAnimationControllerEntry* entry = this->GetNewestEntryWithInstance();
    char time[16] = "-";
    if (entry) std::snprintf(time, sizeof time, "%g", entry->GetInstance()->m_currentTime);
    m_log.push_back(m_what + " apply " + (model && model->GetName() ? model->GetName() : "?") + " " + time);
    // Reports one applied pose without calling the base class, as the test models have no entity
    // to pose.
    return 1;
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_what;
};

using LoggingSkeleton = LoggingController<XQAnimationControllerSkeleton>;
using LoggingDMorph = LoggingController<XQAnimationControllerDMorph>;

// A runtime object with a model ("body"), a second model ("shadow"), a
// collision model whose polygonal level 0 holds one dynamic unit (its model
// named "mesh"), logging controllers in place of the ones the object makes,
// and 2-second animations "open" and "idle".
class XQObjectForSetsRWTest : public ::testing::Test {
 protected:
  XQObjectForSetsRWTest() {
    // The clock is a global, so it is reset to keep one test's time out of the next.
    g_logicClock = 0.0f;
    m_platform.Animations().Add("open")->m_duration = 2.0f;
    m_platform.Animations().Add("idle")->m_duration = 2.0f;
    // The model has to be set before the controllers are swapped below, because SetModel deletes
    // the ones already there and makes new ones.
    m_object.SetModel(&m_body);
    m_object.SetSecondModel(&m_shadow);
    auto* level = new XQCollisionLevelPolygonal;
    auto* unit = new XQCollisionUnitPolygonalQyDynamic;
    unit->GetModel()->SetName("mesh");
    level->AddUnit(unit);
    m_collision.SetSecondaryLevel(level, 0);
    m_object.SetCollisionModel(&m_collision);
    // The object owns the controller that SetModel made, so it is deleted before its pointer is
    // overwritten. The morph pointer needs no delete, as SetModel left it null.
    delete m_object.m_skeletalAnimationController;
    m_object.m_skeletalAnimationController = new LoggingSkeleton(&m_body, 1, m_log, "skeletal");
    m_object.m_dmorphAnimationController = new LoggingDMorph(&m_body, 2, m_log, "dmorph");
    m_log.clear();
  }
  ~XQObjectForSetsRWTest() override { m_object.RemoveModel(); }

  XQAnimationController& Skeletal() { return *m_object.GetSkeletalAnimationController(); }
  XQAnimationController& DMorph() { return *m_object.m_dmorphAnimationController; }

  ScopedThrowingFatalReporter m_reporter;
  AnimationTestPlatform m_platform;
  // The order of these members matters: the models keep a reference to the log, and the object
  // points to the models and the collision model. Members are destroyed in reverse order, so the
  // object goes first and the log outlives the models.
  std::vector<std::string> m_log;
  PoseModel m_body{m_log, "body"};
  PoseModel m_shadow{m_log, "shadow"};
  XQCollisionModel m_collision;
  XQObjectForSetsRW m_object;
};

TEST(XQObjectTest, TheRuntimeObjectKeepsItsTransformInAFrameOfItsOwn) {
  XQObjectForSetsRW object;
  ASSERT_NE(dynamic_cast<XQFrameRW*>(object.GetFrame()), nullptr);
  XQMatrix4 at = XQMatrix4::GetIdentity();
  at.pos = XQVector3(1.0f, 2.0f, 3.0f);
  object.SetLocalTransform(at, 0);
  EXPECT_EQ(object.GetFrame()->GetLocalTransform().pos, XQVector3(1.0f, 2.0f, 3.0f));
  // The same address shows that the object has no second copy of the matrix that could differ from
  // the frame's.
  EXPECT_EQ(&object.GetLocalTransform(), &object.GetFrame()->GetLocalTransform());

  // The collision model's levels follow the frame.
  XQCollisionModel collision;
  collision.SetSecondaryLevel(new XQCollisionLevelPolygonal, 0);
  object.SetCollisionModel(&collision);
  ASSERT_EQ(collision.GetNumFrameLinks(), 1u);
  // The link points to the object's own frame, and updating the collision model brings the frame's
  // matrix into the link.
  EXPECT_EQ(collision.GetFrameLink(0)->m_frame, object.GetFrame());
  collision.Update();
  EXPECT_EQ(collision.GetFrameLink(0)->m_matrix.pos, XQVector3(1.0f, 2.0f, 3.0f));
  // The collision model is declared after the object and is destroyed before it, so it is taken
  // out first to leave no dangling pointer.
  object.RemoveCollisionModel();

  // Objects without a frame keep the transform themselves.
  XQObjectForSets plain;
  EXPECT_EQ(plain.GetFrame(), nullptr);
  plain.SetLocalTransform(at, 0);
  EXPECT_EQ(plain.GetLocalTransform().pos, XQVector3(1.0f, 2.0f, 3.0f));
}

// The sixteen floats of a matrix, to compare them all at once.
std::vector<float> Elements(const XQMatrix4& m) {
  std::vector<float> out(16);
  // Copies the whole matrix in one go, which relies on it being sixteen floats and nothing else: a
  // larger type would write past the vector.
  std::memcpy(out.data(), &m, sizeof m);
  return out;
}

// A frame with only the operations every frame must have: moving it goes
// through the base class's copy.
class PlainFrame : public XQFrame {
 public:
  void SetLocalTransform(const XQMatrix4& transform) override { m_local = transform; }
  const XQMatrix4& GetLocalTransform() const override { return m_local; }
  const XQMatrix4& GetSecondTransform() const override { return m_local; }

 private:
  XQMatrix4 m_local;
};

TEST(XQObjectTest, MovingTheTransformKeepsTheRestAndPlacesTheModelAsSettingItDoes) {
  // A turned transform with an odd fourth column, then a move.
  XQMatrix4 turned = XQMatrix4::GetIdentity();
  // A quarter turn and a fourth column unlike the identity's, so a move that rebuilt the matrix
  // from the position alone would be noticed.
  turned.right = XQVector3(0.0f, 0.0f, -1.0f);
  turned.at = XQVector3(1.0f, 0.0f, 0.0f);
  turned.rightw = 0.5f;
  turned.posw = 2.0f;
  turned.pos = XQVector3(1.0f, 2.0f, 3.0f);
  XQMatrix4 moved = turned;
  moved.pos = XQVector3(4.0f, 5.0f, 6.0f);

  // Frames, each way of keeping the matrix.
  XQFrameRW own;
  XQFrameQy held;
  PlainFrame plain;
  for (XQFrame* frame : std::initializer_list<XQFrame*>{&own, &held, &plain}) {
    frame->SetLocalTransform(turned);
    frame->SetLocalPosition(moved.pos);
    EXPECT_EQ(Elements(frame->GetLocalTransform()), Elements(moved));
  }

  // Objects with a frame and without; the model is placed as
  // `SetLocalTransform` would place it with the moved matrix.
  std::vector<std::string> log;
  FlagModel model(log, false);
  XQObjectForSetsRW framed;
  XQObjectForSets unframed;
  for (XQObject* object : std::initializer_list<XQObject*>{&framed, &unframed}) {
    // AttachModel is used because this test needs the model only for its placement, not the
    // animation parts that SetModel makes.
    object->AttachModel(&model);
    object->SetLocalTransform(moved, 1);
    // The placement for the moved matrix is recorded first, then the object goes back to the old
    // transform, so the later match has to come from SetLocalPosition.
    const std::vector<float> placedBySetting = Elements(model.m_lastPlaced);
    object->SetLocalTransform(turned, 1);
    log.clear();
    object->SetLocalPosition(moved.pos, 1);
    EXPECT_EQ(Elements(object->GetLocalTransform()), Elements(moved));
    EXPECT_EQ(log, std::vector<std::string>{"place 4 1"});
    EXPECT_EQ(Elements(model.m_lastPlaced), placedBySetting);
    EXPECT_EQ(model.m_lastPlaced.posw, 1.0f);
    EXPECT_EQ(model.m_lastPlaced.rightw, 0.0f);
    // Both objects share one model, so it is released before the next one attaches it.
    object->RemoveModel();
    // Without a model only the transform moves.
    log.clear();
    // Moving back to (1, 2, 3) must restore the first matrix exactly, including the 0.5 and 2 in
    // its fourth column, which were forced only in the model's copy.
    object->SetLocalPosition(turned.pos, 0);
    EXPECT_EQ(Elements(object->GetLocalTransform()), Elements(turned));
    EXPECT_TRUE(log.empty());
  }
}

TEST(XQObjectTest, SetModelMakesTheAnimationPartsAndRemoveModelDeletesThem) {
  AnimationTestPlatform platform;
  std::vector<std::string> log;
  PoseModel first(log, "first");
  PoseModel second(log, "second");
  XQObjectForSetsRW object;
  object.m_router = new XQSimpleRouter(&object);  // ASan reports it if it leaks
  object.m_dmorphAnimationController = new XQAnimationControllerDMorph(&first, 2);
  EXPECT_EQ(object.GetDMorphAnimationController(), object.m_dmorphAnimationController);
  object.SetModel(&first);
  EXPECT_NE(dynamic_cast<XQSimpleRouter*>(object.m_router), nullptr);
  // The morph controller put in by hand belonged to the object; SetModel deleted it and made no
  // new one for this model.
  EXPECT_EQ(object.GetDMorphAnimationController(), nullptr);
  auto* skeletal = dynamic_cast<XQAnimationControllerSkeletonRW*>(object.GetSkeletalAnimationController());
  ASSERT_NE(skeletal, nullptr);
  EXPECT_EQ(skeletal->GetModel(), &first);
  EXPECT_EQ(skeletal->GetMaxNumberOfEntries(), 1u);
  ASSERT_NE(object.m_objectAnimator, nullptr);
  EXPECT_EQ(object.m_objectAnimator->GetObject(), &object);
  EXPECT_EQ(object.m_objectAnimator->m_referenceBoneIndex, 1);

  // A new model gets new parts (ASan reports the old ones if they leak).
  object.SetModel(&second);
  // The skeletal controller is bound to one model, so a change of model needs a new one. Keeping
  // the old one would go on posing the first model.
  EXPECT_EQ(object.GetSkeletalAnimationController()->GetModel(), &second);
  EXPECT_EQ(object.GetModel(), &second);
  object.RemoveModel();
  EXPECT_EQ(object.GetModel(), nullptr);
  EXPECT_EQ(object.GetSkeletalAnimationController(), nullptr);
  EXPECT_EQ(object.m_objectAnimator, nullptr);
  EXPECT_EQ(object.m_router, nullptr);
}

TEST_F(XQObjectForSetsRWTest, UpdatePosesTheCollisionMeshThenTheModelsInOrder) {
  // Starting the animation writes to the log as well, so it is cleared to leave just the update.
  m_object.m_objectAnimator->PlayLooping("idle", 0.0f, nullptr);
  m_log.clear();
  m_object.Update(0.5f);
  // The controller advances first, so the mesh, the body and the shadow all get the same time,
  // 0.5. Each model is updated only after its poses are applied. The morph pose goes to the body
  // alone and shows "-" because it has no entry.
  EXPECT_EQ(m_log, (std::vector<std::string>{"skeletal update", "skeletal apply mesh 0.5", "dmorph update",
                                             "skeletal apply body 0.5", "dmorph apply body -", "update body",
                                             "skeletal apply shadow 0.5", "update shadow"}));

  // Without an animator neither the skeletal controller's update nor the
  // collision mesh's pose; without a morph controller no morph update.
  delete m_object.m_objectAnimator;
  // The pointer is set to null after the delete, since the object tests it during updates and
  // would otherwise delete the animator a second time.
  m_object.m_objectAnimator = nullptr;
  delete m_object.m_dmorphAnimationController;
  m_object.m_dmorphAnimationController = nullptr;
  m_log.clear();
  m_object.Update(0.5f);
  // The time is still 0.5 after a second step of 0.5, because the controller was not advanced.
  EXPECT_EQ(m_log, (std::vector<std::string>{"skeletal apply body 0.5", "update body",
                                             "skeletal apply shadow 0.5", "update shadow"}));
}

TEST_F(XQObjectForSetsRWTest, StateToAnimationEndPosesTheEndOfTheAnimation) {
  m_object.SetSkeletalStateToAnimationEnd("open");
  // The time is 2, the length of "open". Here the body is posed and updated before the collision
  // mesh, the other way round from Update.
  EXPECT_EQ(m_log, (std::vector<std::string>{"skeletal apply body 2", "update body", "skeletal apply mesh 2",
                                             "skeletal apply shadow 2", "update shadow"}));
  // The skeletal entry stays, so later updates keep the end pose.
  EXPECT_EQ(Skeletal().m_numberOfEntries, 1u);

  // The morph variant drops its entries again; an unknown animation is the
  // assertion on the instance.
  m_log.clear();
  DMorph().AddAnimation("idle", 0.0f, true);
  m_object.SetDMorphStateToAnimationEnd("open");
  // The morph variant only applies the pose to the body and does not update the model. It leaves
  // no entries at all, not even the "idle" added before.
  EXPECT_EQ(m_log, (std::vector<std::string>{"dmorph apply body 2"}));
  EXPECT_EQ(DMorph().m_numberOfEntries, 0u);
  EXPECT_EQ(QyFatalTextOf([&] { m_object.SetDMorphStateToAnimationEnd("missing"); }),
            "Assert failure: (animInstance)");
  EXPECT_EQ(QyFatalTextOf([&] { m_object.SetSkeletalStateToAnimationEnd("missing"); }),
            "Assert failure: (animInstance)");
}

TEST_F(XQObjectForSetsRWTest, PlayingGoesThroughTheAnimatorAndPosesAtOnce) {
  m_object.PlaySkeletalAnimation("idle", true, 0.0f, nullptr, 0);
  EXPECT_NE(m_object.m_objectAnimator->m_lastLoopHandle, 0u);
  // Playing poses and updates the body at once at time 0; the collision mesh and the shadow are
  // not posed by this call.
  EXPECT_EQ(m_log, (std::vector<std::string>{"skeletal update", "skeletal apply body 0", "update body"}));
  // The last argument is meant for non-looping plays, so any value but 0 together with looping is
  // fatal.
  EXPECT_EQ(QyFatalTextOf([&] { m_object.PlaySkeletalAnimation("idle", true, 0.0f, nullptr, 2); }),
            "Assert failure: (nonLoopingPlayFlags == 0)");

  m_object.PlaySkeletalAnimation("open", false, 0.0f, nullptr, 2);
  EXPECT_TRUE(m_object.m_objectAnimator->m_nonLoopingActive);
  // The 2 passed as the last argument is kept by the animator as the user value of this play.
  EXPECT_EQ(m_object.m_objectAnimator->GetNonLoopingUserValue(), 2);
  EXPECT_STREQ(m_object.m_objectAnimator->GetNonLoopingName(), "open");

  m_object.SetNextBlendTime(0.25f);
  EXPECT_FLOAT_EQ(m_object.m_objectAnimator->GetNextBlendTime(), 0.25f);
  // Deactivating ends the non-looping play and also drops a blend time that is still waiting to be
  // used.
  m_object.Deactivate();
  EXPECT_FALSE(m_object.m_objectAnimator->m_nonLoopingActive);
  EXPECT_FLOAT_EQ(m_object.m_objectAnimator->GetNextBlendTime(), 0.0f);
}

TEST_F(XQObjectForSetsRWTest, AnAnimationHasFinishedOnceNoEntryPlaysPastTheStep) {
  float overrun = -1.0f;
  m_object.PlaySkeletalAnimation("open", false, 0.0f, nullptr, 0);
  // The animation lasts 2 seconds, so a step of 1.5 does not reach its end. The question does not
  // advance it: the next call, with 2.5, still counts from 0 and reports 2.5 - 2 = 0.5 left over.
  EXPECT_FALSE(m_object.UpdateSkeletalAnimationFinished(1.5f, overrun));
  EXPECT_TRUE(m_object.UpdateSkeletalAnimationFinished(2.5f, overrun));
  EXPECT_FLOAT_EQ(overrun, 0.5f);
  // The animator's non-looping play was finished, which drops the entries.
  EXPECT_FALSE(m_object.m_objectAnimator->m_nonLoopingActive);
  EXPECT_EQ(Skeletal().m_numberOfEntries, 0u);

  m_object.PlaySkeletalAnimation("idle", true, 0.0f, nullptr, 0);
  // A looping entry never counts as finished, even though the step covers five rounds of 2
  // seconds.
  EXPECT_FALSE(m_object.UpdateSkeletalAnimationFinished(10.0f, overrun));

  // Without an animator the controller's entries are dropped.
  delete m_object.m_objectAnimator;
  m_object.m_objectAnimator = nullptr;
  // The looping "idle" has to go first, as it would keep the answer at false.
  Skeletal().RemoveAllEntries();
  Skeletal().AddAnimation("open", 0.0f, false);
  EXPECT_TRUE(m_object.UpdateSkeletalAnimationFinished(3.0f, overrun));
  EXPECT_EQ(Skeletal().m_numberOfEntries, 0u);

  // The morph controller answers the same way.
  m_object.PlayDMorphAnimation("open", false, 1.0f);
  EXPECT_FALSE(m_object.UpdateDMorphAnimationFinished(2.5f, overrun));
  EXPECT_TRUE(m_object.UpdateDMorphAnimationFinished(3.25f, overrun));
  EXPECT_FLOAT_EQ(overrun, 0.25f);
  EXPECT_EQ(DMorph().m_numberOfEntries, 0u);
  m_object.PlayDMorphAnimation("idle", true, 0.0f);
  EXPECT_FALSE(m_object.UpdateDMorphAnimationFinished(10.0f, overrun));
}

}  // namespace
