#include "engine/scene/SgNodeJovFaceAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/QyRenderStream.h"
#include "tests/support/FaceTestWorld.h"

namespace {

using Vec = std::vector<float>;

// Two bones, then four deformer channels; one part of three vertices at
// x = 0, 10 and 20:
//   AAA (viseme):  v0 (1, 0, 0), v2 (1, 0, 0)
//   OOO (viseme):  v0 (0, 1, 0)
//   SMILE (mouth): v0, v1 and v2 (0, 0, 1)
//   WIDE (other):  v0 (0, 0, 2), v1 (0, 2, 0)
// v0 is moved by two visemes, so it is marked in every channel; v2 by one.
class SgNodeJovFaceAnimatorTest : public ::testing::Test {
 protected:
  SgNodeJovFaceAnimatorTest()
      : world(2, {"CID_VISEME_AAA", "CID_VISEME_OOO", "CID_MOUTH_SMILE", "CID_EYES_WIDE"}, {{3, 2, 4}}) {
    for (std::uint32_t v = 0; v < 3; ++v)
      world.SetPosition(0, 0, v, 10.0f * static_cast<float>(v), 0.0f, 0.0f);
    world.SetPosition(0, 1, 0, 1.0f, 0.0f, 0.0f);
    world.SetPosition(0, 1, 2, 1.0f, 0.0f, 0.0f);
    world.SetPosition(0, 2, 0, 0.0f, 1.0f, 0.0f);
    for (std::uint32_t v = 0; v < 3; ++v) world.SetPosition(0, 3, v, 0.0f, 0.0f, 1.0f);
    world.SetPosition(0, 4, 0, 0.0f, 0.0f, 2.0f);
    world.SetPosition(0, 4, 1, 0.0f, 2.0f, 0.0f);
    face.Reset(new SgNodeJovFaceAnimator(world.Entity()));
  }

  SgNodeJovFaceAnimator* Face() { return static_cast<SgNodeJovFaceAnimator*>(face.Get()); }
  bool HasOverride() { return static_cast<bool>(world.Entity()->GetRenderParams().m_pStreamOverride); }

  FaceTestWorld world;
  QyNodePtr face;
};

TEST_F(SgNodeJovFaceAnimatorTest, ConstructionSortsTheChannelsAndMarksTheVertices) {
  ASSERT_FALSE(Face()->IsInert());
  EXPECT_EQ(Face()->GetMorphTypes(), (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(Face()->GetChannelCount(), 4u);
  for (std::uint32_t channel = 0; channel < 4; ++channel) {
    EXPECT_EQ(world.Mark(0, channel, 0), 1.0f) << channel;  // two visemes: everywhere
    EXPECT_EQ(world.Mark(0, channel, 1), 0.0f) << channel;
  }
  EXPECT_EQ(world.Mark(0, 0, 2), 1.0f);  // one viseme: its own channel only
  EXPECT_EQ(world.Mark(0, 2, 2), 0.0f);
  EXPECT_EQ(world.Mark(0, 3, 2), 0.0f);

  const struct {
    const char* name;
    std::int32_t index;
  } cases[] = {{"CID_VISEME_AAA", 0},
               {"CID_EYES_WIDE", 3},
               {"cid_eyes_wide", -1},
               {"CID_VISEME_SHH", -1},
               {"Bone0", -1}};
  for (const auto& c : cases) EXPECT_EQ(Face()->FindChannel(c.name), c.index) << c.name;
}

TEST_F(SgNodeJovFaceAnimatorTest, WeightsMorphTheVerticesByTheMixingRule) {
  const struct {
    const char* what;
    Vec weights;
    Vec v0, v1, v2;
    bool installed;
  } cases[] = {
      {"nothing above 0.001", {0.001f, 0.0005f, 0.0f, -0.0009f}, {}, {}, {}, false},
      {"visemes only",
       {0.5f, 0.25f, 0.0f, 0.0f},
       {0.5f, 0.25f, 0.0f},
       {10.0f, 0.0f, 0.0f},
       {20.5f, 0.0f, 0.0f},
       true},
      {"others only",
       {0.0f, 0.0f, 0.5f, 1.0f},
       {0.0f, 0.0f, 2.5f},
       {10.0f, 2.0f, 0.5f},
       {20.0f, 0.0f, 0.5f},
       true},
      // Equal maxima: marked vertices take half of each sum, unmarked ones
      // the whole non-viseme sum.
      {"equal maxima",
       {0.5f, 0.0f, 0.5f, 0.0f},
       {0.25f, 0.0f, 0.25f},
       {10.0f, 0.0f, 0.5f},
       {20.25f, 0.0f, 0.25f},
       true},
      // Both maxima stay 0 with negative weights: the groups share evenly.
      {"negative weights",
       {-0.5f, 0.0f, -0.5f, 0.5f},
       {-0.25f, 0.0f, 0.25f},
       {10.0f, 1.0f, -0.5f},
       {19.75f, 0.0f, -0.25f},
       true},
  };
  for (const auto& c : cases) {
    // The same weight as frame weight and animated one (a negative weight
    // only counts when both are negative).
    for (std::uint32_t i = 0; i < 4; ++i) {
      Face()->SetFrameWeight(i, c.weights[i]);
      world.AnimatedWeight(i) = c.weights[i];
    }
    Face()->Render();
    EXPECT_EQ(HasOverride(), c.installed) << c.what;
    if (!c.installed) continue;
    EXPECT_EQ(world.Drawn(0, 0), c.v0) << c.what;
    EXPECT_EQ(world.Drawn(0, 1), c.v1) << c.what;
    EXPECT_EQ(world.Drawn(0, 2), c.v2) << c.what;
  }
  EXPECT_EQ(Face()->GetBlend(), 0.5f);
}

TEST_F(SgNodeJovFaceAnimatorTest, TheLargerOfFrameAndAnimatedWeightCountsAndTheAnimatedOneIsConsumed) {
  Face()->SetChannelWeight(2, 0.5f);
  Face()->SetFrameWeight(2, 0.3f);
  world.AnimatedWeight(2) = 0.8f;  // wins, then halved
  Face()->SetFrameWeight(3, 0.6f);
  world.AnimatedWeight(3) = 0.2f;  // loses
  Face()->Render();
  EXPECT_EQ(Face()->GetFinalWeights(), (Vec{0.0f, 0.0f, 0.4f, 0.6f}));
  EXPECT_EQ(world.AnimatedWeight(2), 0.0f);
  EXPECT_EQ(world.AnimatedWeight(3), 0.0f);
  EXPECT_TRUE(HasOverride());

  // Setters outside the channels change nothing.
  Face()->SetFrameWeight(4, 1.0f);
  Face()->SetChannelWeight(99, 1.0f);
  for (std::uint32_t i = 0; i < 4; ++i) Face()->SetFrameWeight(i, 0.0f);
  Face()->Render();  // the animated weights were consumed: nothing active
  EXPECT_FALSE(HasOverride());
  EXPECT_EQ(Face()->GetFinalWeights(), (Vec{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(SgNodeJovFaceAnimatorPartsTest, EveryPartGetsAStreamAndPartsThatDoNotFitLeaveTheFaceInert) {
  const std::vector<std::string> names = {"CID_VISEME_AAA", "CID_MOUTH_SMILE"};
  {
    FaceTestWorld world(1, names, {{3, 1, 2}, {4, 0, 0}, {5, 1, 2}});
    SgNodeJovFaceAnimator face(world.Entity());
    ASSERT_FALSE(face.IsInert());
    face.SetFrameWeight(1, 1.0f);
    world.SetPosition(2, 2, 4, 0.0f, 3.0f, 0.0f);
    face.Render();
    auto* streams =
        dynamic_cast<QyRenderStreamOverride*>(world.Entity()->GetRenderParams().m_pStreamOverride.Get());
    ASSERT_NE(streams, nullptr);
    EXPECT_EQ(streams->GetPartList(), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(world.Drawn(1, 4), (Vec{0.0f, 3.0f, 0.0f}));
    world.Entity()->GetRenderParams().m_pStreamOverride.Release();
  }
  const struct {
    const char* what;
    std::vector<FacePartLayout> parts;
  } cases[] = {
      {"fewer channels than the animator", {{3, 1, 1}}},
      {"a second part with other counts", {{3, 1, 2}, {3, 1, 1}}},
      {"channels beyond the animator's", {{3, 2, 2}}},
      {"no first channel", {{3, 0xFFFFFFFFu, 2}}},
      {"too few position streams", {{3, 1, 2, 2}}},
  };
  for (const auto& c : cases) {
    FaceTestWorld world(1, names, c.parts);
    SgNodeJovFaceAnimator face(world.Entity());
    EXPECT_TRUE(face.IsInert()) << c.what;
    EXPECT_EQ(face.FindChannel("CID_VISEME_AAA"), -1) << c.what;
    world.Entity()->GetRenderParams().m_pStreamOverride.Reset(new QyRenderStreamOverride);
    face.SetFrameWeight(0, 1.0f);
    face.Render();
    EXPECT_FALSE(world.Entity()->GetRenderParams().m_pStreamOverride) << c.what;
  }
  // An entity without an animator.
  FaceTestWorld world(1, names, {{3, 1, 2}});
  world.Entity()->SetAnimator(nullptr);
  SgNodeJovFaceAnimator face(world.Entity());
  EXPECT_TRUE(face.IsInert());
}

}  // namespace
