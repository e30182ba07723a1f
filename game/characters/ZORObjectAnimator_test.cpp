#include "game/characters/ZORObjectAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/QyDefFileNode.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationQy.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModelQy.h"

namespace {

constexpr float kQuarterTurn = 1.57079633f;

// A character of the engine's own nodes: its entity holds an animator over
// a skeleton whose hip (channel 0) carries the reference bone (channel 1,
// below the first channel the entry mode of a finishing play lets its
// stream drive) and an arm (channels 2 to 5).
class ZORObjectAnimatorEngineTest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kReferenceChannel = 1;
  // The reference bone's place below the hip in the bind pose.
  static constexpr float kReferenceFromHip[3] = {0.0f, 0.7f, 0.2f};

  ZORObjectAnimatorEngineTest() {
    m_entity = QyNodePtr(new QySgEntityNode);
    m_skeleton = MakeSkeleton({{"hip", -1, 1, BindAt(0.0f, 1.0f, 0.0f)},
                               {"look", 0, ZOR_BONE_LOOK, BindAt(0.0f, 1.7f, 0.2f)},
                               {"spine", 0, 2, BindAt(0.0f, 1.3f, 0.0f)},
                               {"neck", 2, 3, BindAt(0.0f, 1.5f, 0.0f)},
                               {"arm", 3, 4, BindAt(0.2f, 1.5f, 0.0f)},
                               {"hand", 4, 5, BindAt(0.2f, 1.0f, 0.3f)}});
    QyNodePtr animator;
    static_cast<QyDefAnimatorNode*>(m_skeleton.Get())
        ->CreateInstance(animator, 0, "Animator", static_cast<QySgNode*>(m_entity.Get()));
    m_animator = animator;
    m_model.SetName("models\\hero");
    m_model.SetEntity(m_entity);
  }
  ~ZORObjectAnimatorEngineTest() override {
    m_actor.RemoveModel();
    static_cast<QySgNode*>(m_animator.Get())->Detach();
  }

  // An animation of one second in which the reference bone goes from its
  // bind place to `travel` (in the hip's axes) further on and turns by
  // `turn` radians about up.
  void AddTravel(const char* name, const XQVector3& travel, float turn) {
    auto* definition = new QyDefAnimStreamNode;
    QyNodePtr stream(definition);
    definition->SetTimes(0.0f, 1.0f, 1.0f, 0.0f);
    definition->SetChannelIndices({kReferenceChannel});
    const float half = turn / 2.0f;
    AnimStreamDesc reference = TransformStream(
        {0.0f, 1.0f},
        {QyQuaternion(0.0f, 0.0f, 0.0f, 1.0f), QyQuaternion(0.0f, std::sin(half), 0.0f, std::cos(half))},
        {0.0f, 0.0f});
    const float moved[3] = {travel.x, travel.y, travel.z};
    for (AnimTrackDesc& track : reference) {
      if (track.component < 8) continue;
      const int axis = track.component - 8;
      track.keys[0].m_fValue = kReferenceFromHip[axis];
      track.keys[1].m_fValue = kReferenceFromHip[axis] + moved[axis];
    }
    auto* resource = new QyResAnimStreamNode;
    resource->SetChannelStreams(MakeChannelStreams({reference}));
    ASSERT_TRUE(definition->AttachResource(resource));
    m_platform.Animations().Add(
        std::make_unique<XQAnimationQy>(name, QyNodePtr(new QyDefFileNode), QyNodePtr(), std::move(stream)));
  }

  ZORObjectAnimatorActor& Animator() { return *m_actor.GetActorAnimator(); }

  ScopedThrowingFatalReporter m_fatal;
  HeadlessEngine m_engine;
  AnimationTestPlatform m_platform;
  QyNodePtr m_entity;
  QyNodePtr m_skeleton;
  QyNodePtr m_animator;
  XQModelQy m_model;
  ZORActor m_actor;
};

// The reference bone's travel in the animation's last frame moves the
// character when the play ends, whatever part of the skeleton the play's
// entry mode leaves the stream to drive; a displacement given to the play
// moves it instead.
TEST_F(ZORObjectAnimatorEngineTest,
       TheReferenceBonesTravelInTheLastFrameMovesTheCharacterWhateverTheEntryMode) {
  AddTravel("STEP.QPC", XQVector3(0.3f, 0.0f, 1.0f), kQuarterTurn);
  m_actor.SetModel(&m_model);
  Animator().m_random = [](std::int32_t low, std::int32_t /*high*/) { return low; };
  ASSERT_EQ(m_model.FindBone(ZOR_BONE_LOOK), kReferenceChannel);
  // The step's first frame is the rest pose the travel is measured from.
  Animator().SetDefaultPose("STEP.QPC");
  EXPECT_NEAR(Animator().m_nonLoopingReferenceBoneToRootTransform.pos.y, 1.7f, 1e-5f);

  struct Case {
    const char* label;
    std::int32_t flags;
    bool displaced;
    XQVector3 expected;
  };
  // From (1, 0, 2) facing +x (its right -z): 1 forward and 0.3 to the
  // right in its own axes, turned a quarter to face -z.
  const Case cases[] = {
      {"entry mode from the start", ZOR_PLAY_ENTRY_MODE_BEFORE, false, XQVector3(2.0f, 0.0f, 1.7f)},
      {"plain", 0, false, XQVector3(2.0f, 0.0f, 1.7f)},
      {"entry mode after the start", ZOR_PLAY_ENTRY_MODE_AFTER, false, XQVector3(2.0f, 0.0f, 1.7f)},
      {"displaced", ZOR_PLAY_ENTRY_MODE_BEFORE, true, XQVector3(1.0f, 0.5f, 4.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    XQMatrix4 start;
    start.SetRotationY(kQuarterTurn);
    start.pos = XQVector3(1.0f, 0.0f, 2.0f);
    m_actor.SetLocalTransform(start, 0);
    const XQVector3 displacement(0.0f, 0.5f, 2.0f);
    Animator().PlayNonLooping("STEP.QPC", 0.0f, nullptr, c.displaced ? &displacement : nullptr,
                              c.flags | ZOR_PLAY_SNAP_90);
    ASSERT_TRUE(Animator().IsPlayingNonLooping());
    for (int i = 0; i < 40 && Animator().IsPlayingNonLooping(); ++i) Animator().UpdateAnimation(0.05f, 0.0f);
    ASSERT_FALSE(Animator().IsPlayingNonLooping());
    const XQMatrix4& end = m_actor.GetLocalTransform();
    EXPECT_NEAR(end.pos.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(end.pos.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(end.pos.z, c.expected.z, 1e-4f);
    // The hip's quarter turn turns him from +x to -z, displaced or not.
    EXPECT_NEAR(end.at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(end.at.z, -1.0f, 1e-4f);
  }
}

}  // namespace
