// The game's sound as a player hears it on the sample installation: played
// through the game's mixer into the recording output of the headless
// platform, a pass of sound per frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameFixture.h"

namespace {

using CalvornWholeGameSoundTest = WholeGameTest;

// Each pass mixes a thirtieth of a second of the game's sound output, which
// the run records from the first pass that finds it.
TEST_F(CalvornWholeGameSoundTest, ARunThatHearsItsSoundMixesAPassOfTheGamesOutputEachFrame) {
  HearSound();
  StartInPlay(3);
  platform::NullSoundOutput* speakers = Speakers();
  ASSERT_NE(speakers, nullptr) << "the game's audio manager plays into the headless output";
  EXPECT_EQ(speakers, QyAudioManager::Find()->GetDevice());
  const std::uint64_t mixed = speakers->FramesMixed();
  const std::size_t recorded = speakers->Recorded().size();
  Frames(10);
  EXPECT_EQ(speakers->FramesMixed() - mixed, 10u * 1470u);
  EXPECT_EQ(speakers->Recorded().size() - recorded, 10u * 1470u * 2u);
}

// Without sound heard nothing moves the output's clock.
TEST_F(CalvornWholeGameSoundTest, ARunWithoutSoundMixesNothing) {
  StartInPlay(5);
  EXPECT_EQ(Speakers(), nullptr);
  const auto* output = dynamic_cast<platform::NullSoundOutput*>(QyAudioManager::Find()->GetDevice());
  if (output) {
    EXPECT_EQ(output->FramesMixed(), 0u);
  }
}

}  // namespace
