// The game's sound as a player hears it on the sample installation: played
// through the game's mixer into the recording output of the headless
// platform, a pass of sound per frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/QySgAudioNode.h"
#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/characters/ZORActor.h"
#include "game/interface/ZORCursorPick.h"
#include "platform/shared/SoundMixer.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/WholeGameFixture.h"
#include "xq/objectmanager/XQModel.h"

namespace {

class CalvornWholeGameSoundTest : public WholeGameTest {
 protected:
  // The names of the animation streams the hero's model plays now.
  std::vector<std::string> HeroStreams() {
    std::vector<std::string> names;
    auto* hero = dynamic_cast<ZORActor*>(Game().GetPlayerObject());
    XQModel* model = hero ? hero->GetModel() : nullptr;
    const QyNodePtr animator = model ? model->GetAnimator() : QyNodePtr();
    const auto* node = dynamic_cast<const QySgNode*>(animator.Get());
    for (const QySgNode* child = node ? node->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling()) {
      const auto* stream = dynamic_cast<const QySgAnimStreamNode*>(child);
      const QyDefAnimStreamNode* definition = stream ? stream->GetStreamDefinition() : nullptr;
      if (definition && definition->GetName()) names.emplace_back(definition->GetName());
    }
    return names;
  }
  bool Plays(const char* stream) {
    const std::vector<std::string> names = HeroStreams();
    return std::find(names.begin(), names.end(), stream) != names.end();
  }
  XQVector3 HeroAt() { return Game().GetPlayerObject()->GetLocalTransform().pos; }
  // The hero's drawn entity.
  QySgEntityNode* HeroEntity() {
    auto* hero = dynamic_cast<ZORActor*>(Game().GetPlayerObject());
    XQModel* model = hero ? hero->GetModel() : nullptr;
    return model ? dynamic_cast<QySgEntityNode*>(model->GetEntity().Get()) : nullptr;
  }
  // Where the draw puts the card's bottom left corner, which lies on the
  // swung leg: the corner through its bone's skinning matrix of this frame,
  // in the space the card is drawn in (the hip's).
  QyVector3 SkinnedFoot() {
    const QySgEntityNode* entity = HeroEntity();
    if (!entity || entity->GetBoneCount() <= kLegBone) return QyVector3(1e9f, 1e9f, 1e9f);
    const QyMatrix44 skin = entity->GetSkinMatrix(kLegBone, QyGetFrameBufferIndex() & 1);
    const QyVector3 corner(-SampleInstallBuilder::kCardHalfWidth, 0.0f, 0.0f);
    return QyVector3(
        corner.x * skin.m[0][0] + corner.y * skin.m[1][0] + corner.z * skin.m[2][0] + skin.m[3][0],
        corner.x * skin.m[0][1] + corner.y * skin.m[1][1] + corner.z * skin.m[2][1] + skin.m[3][1],
        corner.x * skin.m[0][2] + corner.y * skin.m[1][2] + corner.z * skin.m[2][2] + skin.m[3][2]);
  }
  static constexpr std::uint32_t kLegBone = 7;
  // The position of the foot-down event in the character events' table.
  static constexpr std::uint32_t kFootDown = 1;
};

float Distance(const QyVector3& a, const QyVector3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The loudest sample recorded.
int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

// Whether a heard voice played `samples` (16-bit PCM) from their start.
bool Played(const platform::HeardVoice& voice, const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return std::search(voice.bytes.begin(), voice.bytes.end(), bytes.begin(), bytes.end()) != voice.bytes.end();
}

// Each pass mixes a thirtieth of a second of the game's sound output, which
// the run records from the first pass that finds it; a run that does not
// hear its sound mixes nothing.
TEST_F(CalvornWholeGameSoundTest, ARunThatHearsItsSoundMixesAndRecordsAPassOfTheGamesOutputEachFrame) {
  HearSound();
  StartInPlay(3);
  ASSERT_TRUE(run->HearsSound()) << "the game's audio manager plays into the headless output";
  const std::uint64_t mixed = run->SoundFramesMixed();
  const std::size_t recorded = run->RecordedSound().size();
  Frames(10);
  EXPECT_EQ(run->SoundFramesMixed() - mixed, 10u * 1470u);
  EXPECT_EQ(run->RecordedSound().size() - recorded, 10u * 1470u * 2u);
}

// A run that does not hear its sound records nothing, but its output plays
// on, a pass each frame as a device would: the sounds the game starts come
// to their end, and the hero's footsteps across the floor play again the
// sounds of the footstep pool rather than each making one more.
TEST_F(CalvornWholeGameSoundTest, ARunWithoutSoundRecordsNothingWhileItsSoundsPlayOnAndEnd) {
  StartInPlay(5);
  EXPECT_FALSE(run->HearsSound());
  const std::uint64_t mixed = run->SoundFramesMixed();
  Frames(10);
  EXPECT_EQ(run->SoundFramesMixed() - mixed, 10u * 1470u);
  EXPECT_TRUE(run->RecordedSound().empty());
  EXPECT_TRUE(run->HeardVoices().empty());

  WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOnTheFloor));
  Frames(1);
  ASSERT_TRUE(run->Click(0));
  Frames(150);
  QyNavMeshManager* navigation = QyNavMeshManager::Find();
  ASSERT_NE(navigation, nullptr);
  const QyNodePtrArray& pool = navigation->GetPool(kFootDown, SampleInstallBuilder::kFloorMaterial);
  // Each foot-down either made a pooled sound (which it does not play) or
  // played one from the pool.
  std::uint32_t steps = pool.GetCount();
  for (std::uint32_t i = 0; i < pool.GetCount(); ++i) {
    if (const auto* sound = dynamic_cast<const QySgAudioNode*>(pool[i].Get()))
      steps += sound->GetPlayState().m_uiTriggerCount;
  }
  ASSERT_GE(steps, 4u) << "the hero's footsteps sound";
  EXPECT_LE(pool.GetCount(), 2u) << "for " << steps << " footsteps";
}

// The hero stands still on the sample's wooden floor, then the player
// clicks the floor: it walks there with its walk playing, each of the
// walk's foot-down events plays the floor's footstep sound (found by the
// game's character-event handler from the hero and the floor under it),
// which the mix carries; once there it stands again and all is quiet. Its
// card is skinned to the skeleton the walk moves: the walk swings the
// card's bottom, which is at rest while the hero stands.
TEST_F(CalvornWholeGameSoundTest, TheHeroWalksAnimatedAndItsFootstepsOnTheWoodenFloorAreHeard) {
  HearSound();
  sample.AddHotSpot();
  StartInPlay(10);
  ASSERT_TRUE(run->HearsSound());
  WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
  EXPECT_TRUE(Plays(SampleInstallBuilder::kHeroStandStream)) << testing::PrintToString(HeroStreams());
  EXPECT_FALSE(Plays(SampleInstallBuilder::kHeroWalkStream));
  EXPECT_EQ(Peak(run->RecordedSound()), 0) << "nothing sounds while the hero stands";
  // The card is skinned, and standing its bottom stays where the mesh has it.
  const QySgEntityNode* entity = HeroEntity();
  ASSERT_NE(entity, nullptr);
  ASSERT_GT(entity->GetBoneCount(), kLegBone) << "the hero's card draws with its skeleton's bones";
  const QyVector3 atRest(-SampleInstallBuilder::kCardHalfWidth, 0.0f, 0.0f);
  EXPECT_LT(Distance(SkinnedFoot(), atRest), 1e-4f);

  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOnTheFloor));
  Frames(1);
  XQVector3 target;
  ASSERT_TRUE(ZORCursorPick::Instance().Pick(target)) << "the floor is under the cursor";
  const XQVector3 from = HeroAt();
  run->ClearRecordedSound();
  ASSERT_TRUE(run->Click(0));
  bool walkedAnimated = true;
  int walkingFrames = 0;
  // How far the swung corner strays from its place at rest, and moves from
  // one walking frame to the next, at most.
  float swing = 0.0f;
  float step = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {
    const XQVector3 before = HeroAt();
    const QyVector3 footBefore = SkinnedFoot();
    Frames(1);
    if (HasFatalFailure()) return;
    const XQVector3 after = HeroAt();
    if (std::hypot(after.x - before.x, after.z - before.z) > 0.01f) {
      ++walkingFrames;
      walkedAnimated = walkedAnimated && Plays(SampleInstallBuilder::kHeroWalkStream);
      swing = std::max(swing, Distance(SkinnedFoot(), atRest));
      step = std::max(step, Distance(SkinnedFoot(), footBefore));
    }
  }
  const XQVector3 to = HeroAt();
  ASSERT_GT(walkingFrames, 30) << "from " << from.x << " " << from.z << " to " << to.x << " " << to.z;
  EXPECT_TRUE(walkedAnimated) << "the walk plays while the hero moves";
  EXPECT_LT(std::hypot(target.x - to.x, target.z - to.z), 0.3f);
  EXPECT_TRUE(Plays(SampleInstallBuilder::kHeroStandStream)) << testing::PrintToString(HeroStreams());
  EXPECT_FALSE(Plays(SampleInstallBuilder::kHeroWalkStream));
  // The walk swings the leg's part of the card (0.4 radians about the leg's
  // top, 0.9 above the corner: some 0.35 at the full swing) and moves it
  // from frame to frame; standing again, it is back at rest.
  EXPECT_GT(swing, 0.2f) << "the walk moves the card's skinned corner";
  EXPECT_GT(step, 0.01f);
  EXPECT_LT(Distance(SkinnedFoot(), atRest), 1e-3f);

  // The footstep's samples reached the mix, and the recording is not silent.
  const std::vector<platform::HeardVoice> heard = run->HeardVoices();
  const std::vector<std::int16_t> footstep = SampleInstallBuilder::HeroFootstepSamples();
  const auto stepped = std::count_if(
      heard.begin(), heard.end(), [&](const platform::HeardVoice& voice) { return Played(voice, footstep); });
  EXPECT_GE(stepped, 1) << heard.size() << " voices heard";
  EXPECT_GT(Peak(run->RecordedSound()), 1000);
}

}  // namespace
