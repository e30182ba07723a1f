/*
 * Checks layered streams against wave files written to a temporary folder, creating them through
 * the audio manager and then driving the stream itself. The tests look at the definitions and
 * instances behind the stream, so they show that an operation reached the engine layers. Play only
 * starts the layers: Update must run before the stream reports playing, or notices that its layers
 * stopped.
 */
#include "xq/audio/XQAudioStreamQy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "tests/support/AudioTestWorld.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/WaveWriter.h"
#include "xq/audio/XQAudioManagerQy.h"

namespace {

class XQAudioStreamQyTest : public ::testing::Test {
 protected:
  // One layer uses the plain name and several use numbered ones, so both forms are written, up to
  // the largest layer count that a test opens successfully.
  void SetUp() override {
    std::filesystem::create_directories(world.temp.File("mus"));
    for (const char* name : {"mus/track.wav", "mus/track_1.wav", "mus/track_2.wav", "mus/track_3.wav"}) {
      world.Write(name, WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 22050)));
    }
  }
  // Rewrapping the released pointer passes ownership to a pointer of the concrete type, which the
  // layer accessors need.
  std::unique_ptr<XQAudioStreamQy> Open(std::int32_t layers, float gain = 0.0f) {
    auto stream = manager.CreateStream("mus/track", 1, 8, 8, gain, 0.0f, layers, 1);
    return std::unique_ptr<XQAudioStreamQy>(static_cast<XQAudioStreamQy*>(stream.release()));
  }
  // Declared before the manager, so it is built first and destroyed last.
  AudioTestWorld world;
  XQAudioManagerQy manager;
};

TEST_F(XQAudioStreamQyTest, OpensOneDefinitionAndInstancePerLayer) {
  struct Case {
    std::int32_t layers;
    std::int32_t made;
    const char* first;
    const char* last;
  };
  // A count of 0 is raised to 1, and a single layer takes the name without a suffix, so the last
  // two cases expect the same file.
  for (const Case& c :
       {Case{3, 3, "mus/track_1.wav", "mus/track_3.wav"}, Case{1, 1, "mus/track.wav", "mus/track.wav"},
        Case{0, 1, "mus/track.wav", "mus/track.wav"}}) {
    auto stream = Open(c.layers);
    ASSERT_EQ(stream->GetLayerCount(), c.made) << c.layers;
    EXPECT_EQ(stream->GetSubstreamCount(), c.made);
    EXPECT_STREQ(stream->GetLayerDefinition(0)->GetAudioFilename(), c.first);
    EXPECT_STREQ(stream->GetLayerDefinition(c.made - 1)->GetAudioFilename(), c.last);
    EXPECT_STREQ(stream->GetLayerDefinition(0)->GetName(), c.first);
    EXPECT_EQ(stream->GetLayerDefinition(0)->m_uiCategory, 1u);
    EXPECT_NE(stream->GetLayerInstance(c.made - 1), nullptr);
    EXPECT_EQ(stream->GetStatus(), STREAMSTATUS_STOPPED) << "opened, not played";
  }
  ScopedThrowingFatalReporter fatal;
  EXPECT_EQ(QyFatalTextOf([&] { Open(5); }),
            "MLC \"mus/track\" is said to have 5 layers, but the maximum allowed is 4.");
}

TEST_F(XQAudioStreamQyTest, TheManagerCutsAStreamsNameAt1023Characters) {
  // The name has 1504 characters, so the cut keeps "mus/" and 1019 of the x's. The extension is
  // added after the cut, which gives a file name of 1027 characters. No such file was written, yet
  // a stream is still returned.
  const std::string name = "mus/" + std::string(1500, 'x');
  auto stream = manager.CreateStream(name.c_str(), 1, 8, 8, 0.0f, 0.0f, 1, 1);
  ASSERT_NE(stream, nullptr) << "never none";
  const auto* opened = static_cast<XQAudioStreamQy*>(stream.get());
  EXPECT_EQ(std::string(opened->GetLayerDefinition(0)->GetAudioFilename()), name.substr(0, 1023) + ".wav");
}

TEST_F(XQAudioStreamQyTest, SetsTheGainOfOneLayerOrOfAll) {
  auto stream = Open(3, 0.75f);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(stream->GetLayerInstance(i)->GetVolumeMul(), 0.75f);
  // Layer -1 addresses every layer, while an index from 0 changes that one alone.
  stream->SetGain(0.5f, -1);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(stream->GetLayerInstance(i)->GetVolumeMul(), 0.5f);
  stream->SetGain(0.25f, 2);
  EXPECT_EQ(stream->GetLayerInstance(0)->GetVolumeMul(), 0.5f);
  EXPECT_EQ(stream->GetLayerInstance(1)->GetVolumeMul(), 0.5f);
  EXPECT_EQ(stream->GetLayerInstance(2)->GetVolumeMul(), 0.25f);
}

TEST_F(XQAudioStreamQyTest, PlaysPausesAndStopsEveryLayer) {
  auto stream = Open(2);
  stream->SetPlayMode(PLAY_MODE_LOOPING);
  EXPECT_TRUE(stream->GetLayerDefinition(1)->HasFlag(QY_AUDIODEFFLAG_PLAYLOOPED));
  ASSERT_TRUE(stream->Play());
  EXPECT_EQ(stream->GetStatus(), STREAMSTATUS_OPENING);
  EXPECT_FALSE(stream->IsPlaying());
  // A step of zero time is enough, because the change to playing depends on the layers and not on
  // elapsed time.
  stream->Update(0.0f);
  EXPECT_EQ(stream->GetStatus(), STREAMSTATUS_PLAYING);
  EXPECT_TRUE(stream->IsActive());
  // Each call returns the counter and then moves it on: 0, 1, and after the pause a 2 that stays.
  EXPECT_EQ(stream->GetPosition(), 0);
  EXPECT_EQ(stream->GetPosition(), 1);
  ASSERT_TRUE(stream->Pause());
  EXPECT_EQ(stream->GetStatus(), STREAMSTATUS_PAUSED);
  EXPECT_EQ(stream->GetPosition(), 2);
  EXPECT_EQ(stream->GetPosition(), 2);
  ASSERT_TRUE(stream->Play());  // resumes
  stream->Update(0.0f);
  EXPECT_TRUE(stream->IsPlaying());
  ASSERT_TRUE(stream->Stop());
  EXPECT_EQ(stream->GetStatus(), STREAMSTATUS_STOPPED);
  EXPECT_FALSE(stream->GetLayerInstance(0)->IsPlaying());
  EXPECT_EQ(stream->GetPosition(), 0);
  stream->SetPlayMode(PLAY_MODE_ONE_SHOT);
  EXPECT_FALSE(stream->GetLayerDefinition(0)->HasFlag(QY_AUDIODEFFLAG_PLAYLOOPED));
  ScopedThrowingFatalReporter fatal;
  EXPECT_EQ(QyFatalTextOf([&] { stream->SetPlayMode(2); }),
            "Assert failure: (mode==PLAY_MODE_LOOPING||mode==PLAY_MODE_ONE_SHOT)");
}

TEST_F(XQAudioStreamQyTest, AStreamWhoseLayersStopPlayingReportsStopped) {
  auto stream = Open(1);
  stream->SetPlayMode(PLAY_MODE_ONE_SHOT);
  ASSERT_TRUE(stream->Play());
  stream->Update(0.0f);
  ASSERT_TRUE(stream->IsPlaying());
  // Stops the layer without telling the stream, whose state follows only at the next Update.
  stream->GetLayerInstance(0)->StopPlaying();
  stream->Update(0.0f);
  EXPECT_EQ(stream->GetStatus(), STREAMSTATUS_STOPPED);
  EXPECT_EQ(XQAudioStream::GetStatusName(STREAMSTATUS_NOMEDIA), std::string("STREAMSTATUS_NOMEDIA"));
  EXPECT_EQ(XQAudioStream::GetStatusName(9), nullptr);
}

}  // namespace
