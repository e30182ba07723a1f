#include "xq/objectmanager/XQObject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/QyWindowManagerBase.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SavedRecords.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

class XQObjectSaveTest : public ::testing::Test {
 protected:
  AnimationTestPlatform m_platform;
  FakeLogic m_logic;
};

TEST_F(XQObjectSaveTest, SizesAndChunkOrderOfObjectWithRouterAndController) {
  XQObjectForSetsRW object;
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
  object.m_router = new XQRouter;
  object.m_router->m_speed = 4.0f;
  object.m_skeletalAnimationController = new XQAnimationControllerSkeleton(nullptr, 2);
  XQAnimationControllerEntry* entry = object.m_skeletalAnimationController->NewEntry();
  entry->m_animation = walk;
  object.m_skeletalAnimationController->m_entries[0] = entry;
  object.m_skeletalAnimationController->m_numberOfEntries = 1;

  XQSaveGame save(20);
  const std::uint32_t number = Save(save, object.GetSaveItems(), &object, "OBJECT__");
  XQSaveGameImage image(save);
  EXPECT_EQ(Idents(image),
            (std::vector<std::string>{"ACE_____", "HPA_____", "ANIMCTRL", "ROUTER__", "OBJECT__"}));
  const Bytes data = Data(image, number);
  ASSERT_EQ(data.size(), 128u);
  EXPECT_EQ(U32At(data, 0), 7u);
  EXPECT_EQ(U32At(data, 36), 3u);           // skeletal controller's chunk
  EXPECT_EQ(U32At(data, 40), 0u);           // no morph controller
  EXPECT_EQ(U32At(data, 44), 0u);           // attached to logic object 0
  EXPECT_EQ(FloatAt(data, 52 + 48), 1.0f);  // the transform's position
  EXPECT_EQ(U32At(data, 116), 0u);          // no model, no pose chunk
  EXPECT_EQ(U32At(data, 120), 4u);
  EXPECT_EQ(U32At(data, 124), 0u);

  XQObjectForSetsRW loaded;
  loaded.m_router = new XQRouter;
  loaded.m_skeletalAnimationController = new XQAnimationControllerSkeleton(nullptr, 2);
  FakeModel model(false);
  loaded.SetModel(&model);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "OBJECT__", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_type, 7);
  EXPECT_EQ(loaded.m_shadowRadius, 2.5f);
  EXPECT_EQ(loaded.m_renderingPriority, -3);
  EXPECT_EQ(loaded.m_pAttachedToModel, &attached);
  EXPECT_EQ(loaded.m_attachedToBone, 9);
  EXPECT_EQ(loaded.GetLocalTransform().pos.z, 3.0f);
  EXPECT_EQ(model.m_transformFlags, std::vector<int>{1});
  EXPECT_EQ(loaded.m_router->m_speed, 4.0f);
  EXPECT_EQ(loaded.m_skeletalAnimationController->m_numberOfEntries, 1u);
  EXPECT_EQ(loaded.m_skeletalAnimationController->GetEntry(0)->m_animation, walk);

  // An object of the base class saved under the same identifier is refused.
  XQObjectForSets forSets;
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
  animator->AllocateArrays(transforms, deformers);
  entity->SetAnimator(animator);
  return animator;
}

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
  model.Node()->GetLocalMatrixForWrite()->m[3][0] = 5.0f;
  model.Entity()->GetWorldMatrixForWrite()->m[3][1] = 6.0f;
  model.Entity()->GetDrawWorldMatrixForWrite()->m[3][2] = 7.0f;
  XQSaveGame save(20);
  std::uint32_t number = Save(save, object.GetSaveItems(), &object, "OBJECT__");
  {
    XQSaveGameImage image(save);
    EXPECT_EQ(Data(image, 1).size(), 192u);  // no animation state
  }

  Stamp(*GiveAnimator(model.Entity(), 2, 1), 10);
  number = Save(save, object.GetSaveItems(), &object, "OBJECT__");
  XQSaveGameImage image(save);
  const std::uint32_t pose = U32At(Data(image, number), 116);
  const Bytes poseData = Data(image, pose);
  ASSERT_EQ(poseData.size(), 192u + 2 * 3 * 80 + 2 * 2 * 80 + 2 * 2 * 64 * 2 + 2 * 92);
  EXPECT_EQ(FloatAt(poseData, 48), 5.0f);
  EXPECT_EQ(FloatAt(poseData, 64 + 56), 7.0f);   // the frame buffer's world matrix second
  EXPECT_EQ(FloatAt(poseData, 128 + 52), 6.0f);  // the update buffer's world matrix comes third
  EXPECT_EQ(poseData[192], 10);                  // the frame buffer's copy first
  EXPECT_EQ(poseData[192 + 3 * 80], 11);

  FakeModel other;
  QySgAnimatorNode* otherState = GiveAnimator(other.Entity(), 2, 1);
  XQObject loaded;
  loaded.SetModel(&other);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "OBJECT__", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(other.Node()->GetLocalMatrix().m[3][0], 5.0f);
  EXPECT_EQ(other.Entity()->GetWorldMatrixOfBuffer(1).m[3][1], 6.0f);
  EXPECT_EQ(other.Entity()->GetWorldMatrixOfBuffer(0).m[3][2], 7.0f);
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
  SaveImageBuilder::PutU32(record, 116, 1);
  builder.Add("QYANIM8R", Bytes(100, 0)).Add("OBJECT__", record);
  const Bytes bytes = builder.Build();
  XQSaveGameImage shortImage(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  EXPECT_EQ(Load(shortImage, shortPose.GetSaveItems(), &shortPose, "OBJECT__", 2), XQSaveItems::kLoadFailed);
  QyWindowManagerBase::SetSeparateDraw(0);
  QyWindowManagerBase::SetBufferIndices(0, 0);
}

}  // namespace
