/*
 * Tests one stream node at a time, or several on one channel, against a small animator built in
 * memory. Most tests call OnUpdate directly after BeginFrame, which clears the transform states as
 * a scene update would, so the order of writers is the order of the calls. The last test runs the
 * whole tree instead to check that order. Buffer indices and frame delta are global, so the
 * fixture sets both before each test.
 */
#include "engine/scene/QySgAnimStreamNode.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// Turns about z: the components are the sine and cosine of half the angle. The 45 degree turn is
// therefore the Slerp midpoint between identity and the 90 degree one.
const QyQuaternion kTurn90(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));
const QyQuaternion kTurn45(0.0f, 0.0f, 0.38268343f, 0.92387953f);

// Compares component by component, so q and -q count as different even though they are the same
// rotation. This is what lets a test see which side of the sphere a blend ended on.
void ExpectRotation(const QyQuaternion& q, const QyQuaternion& expected, const char* what) {
  EXPECT_NEAR(q.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(q.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(q.z, expected.z, 1e-5f) << what;
  EXPECT_NEAR(q.w, expected.w, 1e-5f) << what;
}

// A transform stream holding one pose at every time.
AnimStreamDesc Pose(const QyQuaternion& rotation, float translation) {
  // A single key at time 0 holds before and after itself, so tests using a pose need not care
  // about the stream's time.
  return TransformStream({0.0f}, {rotation}, {translation});
}

// An animator over the skeleton root <- a <- b with a deformer channel 3;
// streams are made from definitions built in memory and hang under it.
class QySgAnimStreamNodeTest : public ::testing::Test {
 protected:
  QySgAnimStreamNodeTest() {
    // Makes the buffer that OnUpdate writes the same one that State reads, index 0.
    QyFrameState::SetBufferIndices(0, 0);
    QyFrameState::SetFrameDelta(0.0f);
    // The second number is the parent's index, giving channels 0 root, 1 a, 2 b and 3 blink. Only
    // channel 3 takes single-track deformer streams.
    skeleton = MakeSkeleton({{"root", -1, 0, {}}, {"a", 0, 0, {}}, {"b", 1, 0, {}}},
                            {{"blink", -1, QY_ANIMCHANNEL_DEFORMER, {}}});
    static_cast<QyDefAnimatorNode*>(skeleton.Get())->CreateInstance(animatorHold, 0, "Animator", nullptr);
    animator = static_cast<QySgAnimatorNode*>(animatorHold.Get());
  }
  ~QySgAnimStreamNodeTest() override {
    // The streams go before the animator they hang under.
    for (QyNodePtr& node : nodes) static_cast<QySgNode*>(node.Get())->Destroy(0);
    animator->Destroy(0);
    QyFrameState::SetFrameDelta(0.0f);
  }

  QyDefAnimStreamNode* Define(const std::vector<std::uint16_t>& channels,
                              const std::vector<AnimStreamDesc>& descs, std::uint32_t flags = 0,
                              float start = 0.0f, float end = 1.0f, float duration = 1.0f) {
    auto* definition = new QyDefAnimStreamNode;
    // The holder keeps the definition alive until the fixture goes, so tests can use the raw
    // pointer.
    definitions.emplace_back(definition);
    definition->SetTimes(start, end, duration, 0.0f);
    definition->SetFlags(flags);
    // Set before the resource is attached, with one channel index for each stream description; the
    // refused case further down shows what a differing count does.
    definition->SetChannelIndices(channels);
    auto* resource = new QyResAnimStreamNode;
    resource->SetChannelStreams(MakeChannelStreams(descs));
    EXPECT_TRUE(definition->AttachResource(resource));
    return definition;
  }
  QySgAnimStreamNode* Instance(QyDefAnimStreamNode* definition, QySgNode* parent = nullptr) {
    QyNodePtr made;
    definition->CreateInstance(made, 0, nullptr, parent ? parent : animator);
    // Held here so the destructor can destroy the instance whichever parent it was given.
    nodes.push_back(made);
    return static_cast<QySgAnimStreamNode*>(made.Get());
  }
  QySgAnimStreamNode* Stream(const std::vector<std::uint16_t>& channels,
                             const std::vector<AnimStreamDesc>& descs, std::uint32_t flags = 0) {
    return Instance(Define(channels, descs, flags));
  }
  // Clears the transform states as the animator does before its children
  // update (its own Update waits).
  void BeginFrame() { animator->UpdateTree(kNoUpdate); }
  QyAnimChannelState& State(std::uint32_t channel) { return animator->GetChannelStates(0)[channel]; }

  QyNodePtr skeleton;
  QyNodePtr animatorHold;
  QySgAnimatorNode* animator = nullptr;
  std::vector<QyNodePtr> definitions;
  std::vector<QyNodePtr> nodes;
};

TEST_F(QySgAnimStreamNodeTest, SamplesKeysBeforeBetweenAndAfterAtItsOwnTime) {
  QySgAnimStreamNode* stream =
      Stream({1}, {TransformStream({0.5f, 1.5f}, {QyQuaternion::Identity, kTurn90}, {0.0f, 2.0f})});
  ASSERT_EQ(stream->GetStreamCount(), 1u);
  // A manual stream samples exactly the time that each case sets.
  stream->SetFlag(QY_ANIMSTREAM_MANUAL, true);
  // The keys lie at 0.5 and 1.5. Time 0 is before both and holds the first; 1.0 is halfway, giving
  // 45 degrees and a translation of 1; from 1.5 on, both indices rest on the last key, 1.
  const struct {
    float t;
    QyQuaternion rotation;
    float translation;
    std::uint16_t previous, next;
  } cases[] = {
      {0.0f, QyQuaternion::Identity, 0.0f, 0, 1},
      {1.0f, kTurn45, 1.0f, 0, 1},
      {1.5f, kTurn90, 2.0f, 1, 1},
      {9.0f, kTurn90, 2.0f, 1, 1},
  };
  for (const auto& c : cases) {
    // Clears the written bit, so each case is again the channel's first writer and gets the plain
    // sample without any blending.
    BeginFrame();
    stream->SetLocalTime(c.t);
    stream->OnUpdate();
    EXPECT_EQ(stream->GetLocalTime(), c.t) << "a manual stream keeps its time";
    const QyAnimChannelState& s = State(1);
    ExpectRotation(s.m_qRotation, c.rotation, "rotation");
    EXPECT_FLOAT_EQ(s.m_afTranslation[0], c.translation) << c.t;
    EXPECT_FLOAT_EQ(s.m_afTranslation[2], c.translation) << c.t;
    EXPECT_EQ(s.m_afScale[1], 1.0f);
    // Rotation, scale and translation bits, and written.
    EXPECT_EQ(s.m_uiFlags, 0x77Fu | QY_ANIMSTATE_WRITTEN) << c.t;
    // Track 0 drives the rotation and track 9 is the last of the ten, a translation track; the two
    // are evaluated separately, so both must find the right keys.
    EXPECT_EQ(stream->GetPreviousKey(0, 0), c.previous) << c.t;
    EXPECT_EQ(stream->GetNextKey(0, 9), c.next) << c.t;
    EXPECT_EQ(State(2).m_uiFlags, 0u);
  }
}

TEST_F(QySgAnimStreamNodeTest, StartsAtStartTimeRestartsAtZeroAndPlaysAsTheDefinitionSays) {
  QyDefAnimStreamNode* looped =
      Define({1}, {Pose(kTurn90, 1.0f)}, QY_ANIMSTREAMDEF_PLAYLOOPED | QY_ANIMSTREAMDEF_AUTOPLAY, 0.75f);
  QySgAnimStreamNode* stream = Instance(looped);
  EXPECT_EQ(stream->GetLocalTime(), 0.75f);
  EXPECT_EQ(stream->GetBlendWeight(), 1.0f);
  EXPECT_EQ(stream->GetFirstChannel(), 0u);
  // Loop, Playing and AutoPlay come from the definition's two flags at creation; the two FromDef
  // bits are the node's defaults.
  EXPECT_EQ(stream->GetFlags(), QY_ANIMSTREAM_LOOP | QY_ANIMSTREAM_PLAYING | QY_ANIMSTREAM_AUTOPLAY |
                                    QY_ANIMSTREAM_LOOP_FROM_DEF | QY_ANIMSTREAM_AUTOPLAY_FROM_DEF);

  stream->SetLocalTime(0.5f);
  // Drops the base flags first, so the check after Trigger shows that Trigger itself set them.
  stream->SetBaseFlags(stream->GetBaseFlags() & ~QY_BASEFLAG_TRIGGERMASK);
  EXPECT_EQ(stream->StopTrigger(), 1);
  EXPECT_FALSE(stream->HasFlag(QY_ANIMSTREAM_PLAYING));
  EXPECT_EQ(stream->Trigger(), 1);
  EXPECT_EQ(stream->GetLocalTime(), 0.0f) << "Trigger restarts at 0, not at StartTime";
  EXPECT_TRUE(stream->HasFlag(QY_ANIMSTREAM_PLAYING));
  EXPECT_EQ(stream->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, QY_BASEFLAG_TRIGGERMASK);
  EXPECT_EQ(stream->StopTrigger(), 1);
  EXPECT_EQ(stream->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, 0u);

  // Reset: Playing from the definition's AutoPlay, or from the node's own.
  stream->SetLocalTime(0.5f);
  EXPECT_EQ(stream->Reset(), 1);
  EXPECT_EQ(stream->GetLocalTime(), 0.0f);
  EXPECT_TRUE(stream->HasFlag(QY_ANIMSTREAM_PLAYING));
  // Replaces the whole word, which drops AutoPlayFromDef. Reset then looks at the node's own
  // AutoPlay bit, now clear, and stops the stream although the definition still asks for autoplay.
  stream->SetFlags(QY_ANIMSTREAM_PLAYING);
  stream->Reset();
  EXPECT_FALSE(stream->HasFlag(QY_ANIMSTREAM_PLAYING));

  QySgAnimStreamNode* idle = Instance(Define({1}, {Pose(kTurn90, 1.0f)}));
  EXPECT_EQ(idle->GetFlags(), QY_ANIMSTREAM_LOOP_FROM_DEF | QY_ANIMSTREAM_AUTOPLAY_FROM_DEF);
}

TEST_F(QySgAnimStreamNodeTest, TimeAdvancesWhilePlayingAndLoopsBackByDurationOncePerFrame) {
  QySgAnimStreamNode* stream = Stream(
      {1},
      {TransformStream({0.0f, 0.5f, 1.0f}, {QyQuaternion::Identity, kTurn45, kTurn90}, {0.0f, 1.0f, 2.0f})},
      QY_ANIMSTREAMDEF_PLAYLOOPED | QY_ANIMSTREAMDEF_AUTOPLAY);
  // End and duration are both 1. The times run 0 + 0.6 = 0.6, then 1.2 - 1 = 0.2, then 2.7 - 1 =
  // 1.7, and last 1.7 - 1 = 0.7: one step back per frame, even with a delta of 0.
  const struct {
    float delta;
    float timeAfter;
  } frames[] = {{0.6f, 0.6f}, {0.6f, 0.2f}, {2.5f, 1.7f}, {0.0f, 0.7f}};
  for (const auto& f : frames) {
    QyFrameState::SetFrameDelta(f.delta);
    BeginFrame();
    stream->OnUpdate();
    EXPECT_NEAR(stream->GetLocalTime(), f.timeAfter, 1e-6f) << f.delta;
    EXPECT_TRUE(stream->HasFlag(QY_ANIMSTREAM_LOOPING));
  }
  // The frame that wrapped had sampled at 0.6 (keys 1 and 2); the wrap zeroed them.
  QyFrameState::SetFrameDelta(0.6f);
  stream->SetLocalTime(0.6f);
  stream->OnUpdate();
  EXPECT_EQ(stream->GetPreviousKey(0, 7), 0);
  EXPECT_EQ(stream->GetNextKey(0, 7), 0);

  // Without looping the time runs on past EndTime and the last keys hold.
  stream->SetFlag(QY_ANIMSTREAM_LOOP_FROM_DEF, false);
  stream->SetFlag(QY_ANIMSTREAM_LOOP, false);
  stream->SetLocalTime(0.9f);
  for (int i = 0; i < 3; ++i) {
    BeginFrame();
    stream->OnUpdate();
  }
  // Three frames of 0.6 from 0.9. The last one sampled at 2.1, before its advance, which is
  // already past the final key at 1.0.
  EXPECT_NEAR(stream->GetLocalTime(), 2.7f, 1e-5f);
  EXPECT_FALSE(stream->HasFlag(QY_ANIMSTREAM_LOOPING));
  EXPECT_EQ(State(1).m_afTranslation[0], 2.0f);
  ExpectRotation(State(1).m_qRotation, kTurn90, "last key");

  // Paused or manual: the time stays.
  stream->SetFlag(QY_ANIMSTREAM_PLAYING, false);
  stream->OnUpdate();
  EXPECT_NEAR(stream->GetLocalTime(), 2.7f, 1e-5f);
  // Playing and Loop are on and 5.0 is past the end, so Manual alone keeps the time from advancing
  // or wrapping.
  stream->SetFlags(QY_ANIMSTREAM_PLAYING | QY_ANIMSTREAM_MANUAL | QY_ANIMSTREAM_LOOP);
  stream->SetLocalTime(5.0f);
  stream->OnUpdate();
  EXPECT_EQ(stream->GetLocalTime(), 5.0f);
}

TEST_F(QySgAnimStreamNodeTest, TheFirstWriterSetsAChannelAndLaterStreamsBlendByTheirWeights) {
  QySgAnimStreamNode* first = Stream({2}, {Pose(QyQuaternion::Identity, 2.0f)});
  AnimStreamDesc second = Pose(kTurn90, 6.0f);
  // The tracks run rotation 0-3, scale 4-6, translation 7-9, so index 8 is the translation's y,
  // although its component number is 9.
  second[8].type = QY_ANIMTRACK_TYPE_COPY;  // translation y is copied, not blended
  QySgAnimStreamNode* later = Stream({2}, {second});
  first->SetBlendWeight(0.25f);
  later->SetBlendWeight(0.5f);
  BeginFrame();
  first->OnUpdate();
  // Blended at its weight of 0.25 from the cleared 0, the value would have been 0.5.
  EXPECT_EQ(State(2).m_afTranslation[0], 2.0f) << "the first writer ignores its weight";
  later->OnUpdate();
  ExpectRotation(State(2).m_qRotation, kTurn45, "halfway");
  // 2 + 0.5 * (6 - 2) = 4 for x and z, while the copied y lands on 6 whatever the weight.
  EXPECT_FLOAT_EQ(State(2).m_afTranslation[0], 4.0f);
  EXPECT_EQ(State(2).m_afTranslation[1], 6.0f);
  EXPECT_FLOAT_EQ(State(2).m_afTranslation[2], 4.0f);
  EXPECT_EQ(State(2).m_afScale[0], 1.0f);
  // A later writer of weight 1 lands on the sample, on the near side of the
  // sphere, as the Slerp it is.
  QySgAnimStreamNode* full =
      Stream({2}, {Pose(QyQuaternion(-kTurn90.x, -kTurn90.y, -kTurn90.z, -kTurn90.w), 8.0f)});
  // Taken before the update below changes the state, so the library's own Slerp starts from the
  // same rotation as the stream does.
  QyQuaternion expected = State(2).m_qRotation;
  expected.Slerp(QyQuaternion(-kTurn90.x, -kTurn90.y, -kTurn90.z, -kTurn90.w), 1.0f);
  full->OnUpdate();
  ExpectRotation(State(2).m_qRotation, expected, "weight 1");
  // The sample was the negated turn; the result has the positive signs, because the state already
  // lay on that side.
  ExpectRotation(State(2).m_qRotation, kTurn90, "the near side");
  EXPECT_EQ(State(2).m_afTranslation[0], 8.0f);

  // Deformer states are not cleared between frames, so from the second frame
  // on a deformer channel blends by the stream's weight.
  QySgAnimStreamNode* blink = Stream({3}, {DeformerStream({{0.0f, 0.0f}, {1.0f, 1.0f}})});
  blink->SetFlag(QY_ANIMSTREAM_MANUAL, true);
  blink->SetBlendWeight(0.5f);
  blink->SetLocalTime(1.0f);
  // The first write of this channel, so the weight of 0.5 does not count and the sample 1.0 is
  // taken whole.
  blink->OnUpdate();
  EXPECT_EQ(State(3).m_fMorphWeight, 1.0f);
  blink->SetLocalTime(0.0f);
  BeginFrame();
  blink->OnUpdate();
  // The written bit survived BeginFrame, so the weight applies: 1 + 0.5 * (0 - 1) = 0.5.
  EXPECT_EQ(State(3).m_fMorphWeight, 0.5f);
  EXPECT_EQ(State(3).m_uiFlags, (1u << 11) | QY_ANIMSTATE_WRITTEN);
}

TEST_F(QySgAnimStreamNodeTest, TheFirstChannelsTranslationIsNeverWrittenAndChannelsBelowItNotAtAll) {
  // The first channel is 0 by default, so the root turns but stays at the origin while channel 1
  // takes its translation of 3.
  QySgAnimStreamNode* stream = Stream({0, 1}, {Pose(kTurn90, 3.0f), Pose(kTurn90, 3.0f)});
  BeginFrame();
  stream->OnUpdate();
  ExpectRotation(State(0).m_qRotation, kTurn90, "root rotation");
  EXPECT_EQ(State(0).m_afTranslation[0], 0.0f);
  EXPECT_EQ(State(0).m_afTranslation[1], 0.0f);
  EXPECT_EQ(State(1).m_afTranslation[1], 3.0f);

  // Channel 0 now lies below the first channel and is left alone; channel 1 becomes the one that
  // loses its translation but keeps its rotation and scale.
  stream->SetFirstChannel(1);
  BeginFrame();
  stream->OnUpdate();
  EXPECT_EQ(State(0).m_uiFlags, 0u);
  ExpectRotation(State(1).m_qRotation, kTurn90, "first channel rotation");
  EXPECT_EQ(State(1).m_afScale[2], 1.0f);
  EXPECT_EQ(State(1).m_afTranslation[0], 0.0f);
}

TEST_F(QySgAnimStreamNodeTest, MismatchesAndForeignParentsWriteNothing) {
  // A non-zero delta makes the unchanged times below meaningful: a stream that got as far as step
  // 2 would show 0.5.
  QyFrameState::SetFrameDelta(0.5f);
  const AnimStreamDesc transform = Pose(kTurn90, 3.0f);
  const AnimStreamDesc deformer = DeformerStream({{0.0f, 0.75f}});

  // A channel beyond the animator ends the frame: the streams before it were
  // sampled, nothing is applied and the time stays.
  QySgAnimStreamNode* beyond = Stream({1, 9}, {transform, transform}, QY_ANIMSTREAMDEF_AUTOPLAY);
  BeginFrame();
  beyond->OnUpdate();
  // Stream 0 was sampled before stream 1's channel 9 ended the frame, yet channel 1 must stay
  // unwritten.
  EXPECT_NE(beyond->GetSampleState(0).m_uiFlags, 0u);
  EXPECT_EQ(State(1).m_uiFlags, 0u);
  EXPECT_EQ(beyond->GetLocalTime(), 0.0f);

  // Transform data on the deformer channel and deformer data on a transform
  // channel are not sampled and not applied; the time still runs.
  QySgAnimStreamNode* crossed = Stream({3, 2}, {transform, deformer}, QY_ANIMSTREAMDEF_AUTOPLAY);
  BeginFrame();
  crossed->OnUpdate();
  EXPECT_EQ(State(3).m_uiFlags, 0u);
  EXPECT_EQ(State(2).m_uiFlags, 0u);
  EXPECT_EQ(crossed->GetSampleState(0).m_uiFlags, 0u);
  // A shape mismatch skips only the sampling, unlike a channel out of range, so the time still
  // advances from 0 to 0.5.
  EXPECT_EQ(crossed->GetLocalTime(), 0.5f);
  // Four tracks on a transform channel are no transform stream.
  QySgAnimStreamNode* four = Stream({2}, {AnimStreamDesc(transform.begin(), transform.begin() + 4)});
  BeginFrame();
  four->OnUpdate();
  // Four tracks would make a full rotation, but a transform stream needs more than four.
  EXPECT_EQ(State(2).m_uiFlags, 0u);

  // Under a node that is no animator, or with a refused resource, nothing happens.
  QyNodePtr plain(new QySgNode);
  nodes.push_back(plain);
  QySgAnimStreamNode* orphan =
      Instance(Define({1}, {transform}, QY_ANIMSTREAMDEF_AUTOPLAY), static_cast<QySgNode*>(plain.Get()));
  // The parent is a plain scene node, so the update ends at the class check, before any time
  // passes.
  orphan->OnUpdate();
  EXPECT_EQ(orphan->GetLocalTime(), 0.0f);
  QyDefAnimStreamNode* refused = Define({1}, {transform}, QY_ANIMSTREAMDEF_AUTOPLAY);
  QySgAnimStreamNode* silent = Instance(refused);
  // Two channel indices no longer match the resource's single stream. The instance was made while
  // they still matched, so this covers a definition changed under a living stream.
  refused->SetChannelIndices({1, 2});
  silent->OnUpdate();
  EXPECT_EQ(silent->GetLocalTime(), 0.0f);
  EXPECT_EQ(State(1).m_uiFlags, 0u);
}

TEST_F(QySgAnimStreamNodeTest, TheSceneUpdateRunsStreamsBeforeTheAnimatorPoses) {
  QySgAnimStreamNode* stream =
      Stream({0, 1}, {Pose(QyQuaternion::Identity, 0.0f), Pose(QyQuaternion::Identity, 4.0f)},
             QY_ANIMSTREAMDEF_AUTOPLAY);
  QyFrameState::SetFrameDelta(0.25f);
  // Unlike BeginFrame, this mask lets the animator's own Update run too, so one call covers
  // clearing, the stream and the posing.
  animator->UpdateTree(0);
  EXPECT_EQ(stream->GetLocalTime(), 0.25f);
  const QyMatrix44& model = animator->GetModelMatrices(0)[1];
  // The translation of 4 reaches the model matrix in the same frame. Had the animator posed before
  // its child ran, it would still be 0.
  EXPECT_FLOAT_EQ(model.m[3][0], 4.0f);
  EXPECT_FLOAT_EQ(model.m[3][1], 4.0f);
  EXPECT_FLOAT_EQ(model.m[0][0], 1.0f);
}

}  // namespace
