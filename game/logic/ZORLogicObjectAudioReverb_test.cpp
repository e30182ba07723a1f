/*
 * Checks when reverb settings reach the audio manager and when they are held back. The fixture
 * puts a recording manager into the platform's audio system, and two reverb objects with separate
 * processes take turns calling it. The reverb owner is shared state that outlives each fixture, so
 * the order of calls matters.
 */
#include "game/logic/ZORLogicObjectAudioReverb.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/audio/XQAudioSystem.h"

namespace {

// Records the reverb records handed to it.
class ReverbRecordingManager : public FakeXQAudioManager {
 public:
  void ApplyEnvironment(const XQAudioEnvironment& environment) override { applied.push_back(environment); }
  std::vector<XQAudioEnvironment> applied;
};

class ZORLogicObjectAudioReverbTest : public ::testing::Test {
 protected:
  ZORLogicObjectAudioReverbTest() {
    audio = w.Platform().GetAudioSystem();
    previous = audio->GetAudioManager();
    audio->SetAudioManager(&manager);
  }
  // The recording manager is a member and dies before the world, so the audio system gets its
  // former manager back first.
  ~ZORLogicObjectAudioReverbTest() override { audio->SetAudioManager(previous); }
  ZORLogicObjectAudioReverb& Reverb(std::uint32_t id) {
    return dynamic_cast<ZORLogicObjectAudioReverb&>(*w.Object(id).GetTypedObject());
  }

  ScopedThrowingFatalReporter reporter;
  // The ids follow the list: "hall" is 10 and "cave" is 11.
  GameLogicWorld w{"", {{"hall", 0x810013}, {"cave", 0x810013}}};
  ReverbRecordingManager manager;
  XQAudioSystem* audio = nullptr;
  XQAudioManager* previous = nullptr;
};

TEST_F(ZORLogicObjectAudioReverbTest, TheSameProcessAppliesItsReverbOnceUntilAnotherDoes) {
  XQAudioEnvironment first;
  first.values[0] = 1;
  first.values[2] = 0.5f;
  XQAudioEnvironment second = first;
  second.values[0] = 2;
  // Needs an owner other than 11 at this point; otherwise the first record would be ignored as
  // well.
  EXPECT_EQ(Reverb(11).SetReverbProperties(first), 1);
  EXPECT_EQ(ZORLogicObjectAudioReverb::GetReverbOwner(), 11);
  // The same process again, even with other values: ignored.
  EXPECT_EQ(Reverb(11).SetReverbProperties(second), 1);
  ASSERT_EQ(manager.applied.size(), 1u);
  EXPECT_EQ(manager.applied[0].values[0], 1.0f);
  EXPECT_EQ(manager.applied[0].values[2], 0.5f);
  // Another process applies, and then the first one again.
  Reverb(10).SetReverbProperties(second);
  Reverb(11).SetReverbProperties(second);
  // The three records are the first from 11, one from 10 and another from 11; the repeated call in
  // between left none.
  ASSERT_EQ(manager.applied.size(), 3u);
  EXPECT_EQ(manager.applied[2].values[0], 2.0f);
  EXPECT_EQ(ZORLogicObjectAudioReverb::GetReverbOwner(), 11);
}

TEST_F(ZORLogicObjectAudioReverbTest, OneParameterGoesIntoTheManagersRecord) {
  EXPECT_EQ(Reverb(10).SetReverbParameter(5, 3.75f), 1);
  Reverb(10).SetReverbParameter(6, 3.75f);
  // Field 5 drops the fraction, so 3.75 is kept as 3, while field 6 keeps the value as given.
  EXPECT_EQ(manager.GetEnvironment().values[5], 3.0f);
  EXPECT_EQ(manager.GetEnvironment().values[6], 3.75f);
  EXPECT_TRUE(manager.IsEnvironmentChanged());
  // The nearest values outside the valid range of 0 to 11.
  for (const std::int32_t index : {-1, 12}) {
    EXPECT_EQ(QyFatalTextOf([&] { Reverb(10).SetReverbParameter(index, 1.0f); }),
              "Reverb parameter index " + std::to_string(index) + " is out of range");
  }
}

TEST(ZORLogicObjectAudioReverbSwitchTest, ReverbIsOffOnlyWithEffectsOffAndMusicOn) {
  EXPECT_FALSE(ZORLogicObjectAudioReverb::IsReverbOff(true, true));
  EXPECT_FALSE(ZORLogicObjectAudioReverb::IsReverbOff(true, false));
  EXPECT_TRUE(ZORLogicObjectAudioReverb::IsReverbOff(false, true));
  EXPECT_FALSE(ZORLogicObjectAudioReverb::IsReverbOff(false, false));
}

}  // namespace
