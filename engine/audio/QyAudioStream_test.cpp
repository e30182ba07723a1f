/*
 * Plays generated sound files through an AudioTestWorld and checks what reaches the sink, how the
 * voice counts bytes, and how a node moves between playing, paused and stopped. A test writes a
 * file, or adds a pack, before defining the sound, because Define already prepares it. It then
 * makes an instance, starts it and advances time with world.Play(seconds). The expected figures
 * rest on the sink mixing at 44.1 kHz and the clock moving in 10 ms steps, 441 sink samples each.
 */
#include "engine/audio/QyAudioStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/QyAudioHandleBase.h"
#include "engine/core/QyPackFileManager.h"
#include "tests/support/AudioTestWorld.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/PackWriter.h"
#include "tests/support/WaveWriter.h"

namespace {

// Starts a node (Play, then the frame that starts its voice).
void Start(AudioTestWorld& world, QySgAudioNode* node) {
  // Play only registers the node; the voice starts in the following frame, and index 0 shows that
  // it was the first one registered. A failed ASSERT leaves this helper but not the calling test.
  ASSERT_EQ(node->Play(), 1);
  world.Frame();
  ASSERT_EQ(node->GetActiveIndex(), 0);
}

// The left channel of what the sink mixed.
std::vector<std::int16_t> Left(const AudioTestWorld& world) {
  // The recording interleaves left and right, so the even indices are the left channel. A mono
  // ramp played at the sink's own rate can therefore be compared sample for sample.
  const std::vector<std::int16_t> mixed = world.sink.Recorded();
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
  return left;
}

TEST(QyAudioStreamTest, AShortOneShotStopsAfterItsLength) {
  // The 0.3 s sound is played for 0.5 s, so 22050 samples are recorded: the first 13230 must equal
  // the ramp and the other 8820 must be zero.
  AudioTestWorld world;
  const std::vector<std::int16_t> ramp = WaveWriter::Ramp(1, 13230);  // 0.3 s at 44.1 kHz
  world.Write("shot.Wav", WaveWriter::Pcm16File(44100, 1, ramp));
  QySgAudioNode* node = world.Instance(world.Define("shot.wav"));
  world.sink.SetRecording(true);
  Start(world, node);
  world.Play(0.5);
  EXPECT_FALSE(node->IsPlaying());
  const std::vector<std::int16_t> left = Left(world);
  ASSERT_GE(left.size(), 22050u);
  EXPECT_EQ(std::vector<std::int16_t>(left.begin(), left.begin() + 13230), ramp);
  // Silence after the end: the copy primed after it is never heard.
  for (std::size_t i = 13230; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << "at " << i;
  // The manager hands it back: removal list, stopped, inactive.
  EXPECT_EQ(world.audio.GetRemovalCount(), 1u);
  // Ending the sound only queues the node for removal; it takes a manager frame to make it
  // inactive and clear its index, and then the node's own Update to make it ready to play again.
  world.Frame();
  EXPECT_EQ(node->GetState(), QY_SGAN_INACTIVE);
  EXPECT_EQ(node->GetActiveIndex(), -1);
  node->Update();  // the scene graph's step
  EXPECT_EQ(node->GetState(), QY_SGAN_WAITINGTOPLAY);
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u) << "no AutoRetrigger";
}

TEST(QyAudioStreamTest, AShortLoopPlaysWithoutGapsAndMarksEachPass) {
  AudioTestWorld world;
  // A pass of 7000 samples lasts about 0.16 s, so one half of the stream buffer holds several
  // passes and the refill has to rewind within a single half.
  const std::vector<std::int16_t> ramp = WaveWriter::Ramp(1, 7000);
  world.Write("loop.Wav", WaveWriter::Pcm16File(44100, 1, ramp));
  QySgAudioNode* node = world.Instance(world.Define("loop.wav", QY_AUDIODEFFLAG_PLAYLOOPED));
  world.sink.SetRecording(true);
  Start(world, node);
  int loops = 0;
  for (int i = 0; i < 250; ++i) {
    world.Play(0.01);
    // One 10 ms step covers 441 samples, far less than a pass, so a poll cannot skip over a whole
    // pass. In 2.5 s the 110250 samples played wrap 15 times, well above the 10 asked for below.
    if (node->GetPlayState().Has(QY_AUDIOSTATEFLAG_LOADED)) ++loops;
    // The count starts again with each pass, so it stays below the 14000 bytes of one pass.
    EXPECT_LT(node->GetVoice()->GetBytesPlayed(), 7000u * 2);
  }
  EXPECT_TRUE(node->IsPlaying());
  EXPECT_GT(loops, 10);
  const std::vector<std::int16_t> left = Left(world);
  ASSERT_EQ(left.size(), 250u * 441u);
  for (std::size_t i = 0; i < left.size(); ++i) {
    // The modulo expects sample 7000 to be the first ramp value again; a single dropped or
    // inserted sample at a seam would shift everything after it.
    ASSERT_EQ(left[i], ramp[i % ramp.size()]) << "at " << i;
  }
}

TEST(QyAudioStreamTest, BytesPlayedCountAcrossTheCursorWrap) {
  AudioTestWorld world;
  // At 22050 Hz, mono and 16 bits, a second is 44100 bytes, so a 10 ms step is 441 bytes and the
  // two-second buffer is 88200 bytes.
  world.Write("long.Wav", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 22050 * 4)));
  QySgAudioNode* node = world.Instance(world.Define("long.wav"));
  Start(world, node);
  world.Play(1.9);
  EXPECT_EQ(node->GetVoice()->GetBytesPlayed(), 190u * 441u);
  EXPECT_EQ(node->GetVoice()->GetPlayCursor(), 190u * 441u);
  // After 2.2 s the voice has played 97020 bytes. The cursor shows 97020 - 88200 = 8820, which is
  // 20 x 441, while the byte count must keep growing past the wrap.
  world.Play(0.3);  // the cursor wraps at 2 s
  EXPECT_EQ(node->GetVoice()->GetBytesPlayed(), 220u * 441u);
  EXPECT_EQ(node->GetVoice()->GetPlayCursor(), 20u * 441u);
  EXPECT_TRUE(node->IsPlaying());
  world.Play(2.0);
  EXPECT_FALSE(node->IsPlaying()) << "four seconds played";
}

TEST(QyAudioStreamTest, AnEmptyLoopedFileStops) {
  AudioTestWorld world;
  // The header is valid but the data chunk holds no bytes, so rewinding for the loop yields
  // nothing. The voice has to stop instead of looping over silence.
  world.Write("empty.Wav", WaveWriter().Format(WaveWriter::Pcm(22050, 1, 16)).Data({}).Build());
  QySgAudioNode* node = world.Instance(world.Define("empty.wav", QY_AUDIODEFFLAG_PLAYLOOPED));
  Start(world, node);
  world.Play(0.05);
  EXPECT_FALSE(node->IsPlaying());
}

TEST(QyAudioStreamTest, AFailedReadEndsTheDataWhereItFailed) {
  // Four seconds in a pack whose file fails every read once the voice has
  // started with both halves of its buffer filled: the one-shot plays those
  // two seconds, then silence, and stops; nothing is written past the locked
  // half.
  AudioTestWorld world;
  // The two base paths and the relative name together must give the path stored in the pack, or
  // the lookup finds nothing.
  world.app.GetBasePath(1) = "C:\\Prep";
  world.app.GetBasePath(2) = "Data";
  const std::vector<std::int16_t> ramp = WaveWriter::Ramp(1, 44100 * 4);
  auto* pack = new MemoryFile(
      PackWriter().Add("C:\\Prep\\Data\\cut.Wav", WaveWriter::Pcm16File(44100, 1, ramp)).Build());
  QyPackFileManager packs;
  ASSERT_NE(packs.AddPack(QyString("sound"), pack), nullptr);
  QySgAudioNode* node = world.Instance(world.Define("Data\\cut.wav"));
  world.sink.SetRecording(true);
  Start(world, node);
  // Reads may fail only from here on: opening the file and filling both halves in Start need
  // working reads.
  pack->readsBeforeFailure = 0;
  world.Play(3.0);
  EXPECT_FALSE(node->IsPlaying());
  const std::vector<std::int16_t> left = Left(world);
  ASSERT_EQ(left.size(), 300u * 441u);
  // Two seconds at 44.1 kHz are 88200 samples, the part that was buffered before the reads began
  // to fail.
  EXPECT_EQ(std::vector<std::int16_t>(left.begin(), left.begin() + 88200),
            std::vector<std::int16_t>(ramp.begin(), ramp.begin() + 88200));
  for (std::size_t i = 88200; i < left.size(); ++i) ASSERT_EQ(left[i], 0) << "at " << i;
}

TEST(QyAudioStreamTest, AFileOnlyInAPackIsPreparedAtItsOwnRate) {
  // A 22.05 kHz file that no loose copy shadows: its header comes from the
  // pack, so one second of it lasts one second, not half of one.
  AudioTestWorld world;
  world.app.GetBasePath(1) = "C:\\Prep";
  world.app.GetBasePath(2) = "Data";
  // One second of mono 16-bit sound at 22050 Hz is 44100 bytes of data. If the header were not
  // read and the default pitch of 44100 stayed in place, it would be over after half a second.
  const std::vector<std::uint8_t> file = WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 22050));
  QyPackFileManager packs;
  ASSERT_NE(packs.AddPack(QyString("sound"),
                          new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\slow.Wav", file).Build())),
            nullptr);
  QyDefAudioNode* definition = world.Define("Data\\slow.wav");
  EXPECT_EQ(definition->m_fPitch, 22050.0f);
  EXPECT_EQ(definition->GetChannels(), 1u);
  EXPECT_EQ(definition->GetSize(), static_cast<std::uint32_t>(file.size()));
  // The expected duration is the whole file size, header included, over the byte rate: 44144 /
  // 44100, about 1.001 s. The tolerance is tighter than that extra millisecond, so the header
  // bytes matter here.
  EXPECT_NEAR(definition->m_fDuration, static_cast<float>(file.size()) / 44100.0f, 1e-4f);
  QySgAudioNode* node = world.Instance(definition);
  Start(world, node);
  world.Play(0.5);
  EXPECT_TRUE(node->IsPlaying()) << "half way through";
  world.Play(0.7);
  EXPECT_FALSE(node->IsPlaying());
}

TEST(QyAudioStreamTest, AStoppedNodeIgnoresPauseAndPlaysAfresh) {
  AudioTestWorld world;
  world.Write("a.Wav", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 22050)));
  QySgAudioNode* node = world.Instance(world.Define("a.wav", QY_AUDIODEFFLAG_PLAYLOOPED));
  Start(world, node);
  world.Play(0.1);
  // Stop has to forget the voice's place. The later Play must register the node again, and its
  // byte count must start from zero, giving only the 4410 bytes of the last 0.1 s.
  node->Stop();
  EXPECT_FALSE(node->IsPlaying());
  EXPECT_EQ(node->Pause(), 1);
  EXPECT_FALSE(node->IsPaused()) << "nothing to pause";
  ASSERT_EQ(node->Play(), 1);
  world.Frame();
  EXPECT_EQ(node->GetActiveIndex(), 0) << "registered again, not a stale resume";
  world.Play(0.1);
  EXPECT_EQ(node->GetVoice()->GetBytesPlayed(), 10u * 441u);
  // A playing node pauses and resumes where it was.
  EXPECT_EQ(node->Pause(), 1);
  EXPECT_TRUE(node->IsPaused());
  // Time passes while the node is paused, yet the cursor must stay at 4410 bytes.
  world.Play(0.1);
  EXPECT_EQ(node->GetVoice()->GetPlayCursor(), 10u * 441u);
  EXPECT_EQ(node->Play(), 1);
  EXPECT_FALSE(node->IsPaused());
}

TEST(QyAudioStreamTest, StereoFilesLosePlay3DAndCannotOpenA3dVoice) {
  AudioTestWorld world;
  world.Write("st.Wav", WaveWriter::Pcm16File(22050, 2, WaveWriter::Ramp(2, 100)));
  world.Write("mono.Wav", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 100)));
  QyDefAudioNode* stereo = world.Define("st.wav");
  stereo->SetFlag(QY_AUDIODEFFLAG_PLAY3D, true);
  // The name is unchanged, but SetAudioFilename prepares the definition again in any case, and
  // that is what drops the flag just set.
  stereo->SetAudioFilename("st.wav");
  EXPECT_FALSE(stereo->HasFlag(QY_AUDIODEFFLAG_PLAY3D)) << "dropped when prepared";
  EXPECT_EQ(stereo->GetChannels(), 2u);
  EXPECT_EQ(stereo->m_fPitch, 22050.0f);
  // 100 stereo frames of 16-bit samples are 400 bytes, after a 44-byte header.
  EXPECT_EQ(stereo->GetSize(), 44u + 400u);
  // Setting the flag directly goes round the check made when preparing, so the refusal must come
  // from creating the voice.
  stereo->SetFlag(QY_AUDIODEFFLAG_PLAY3D, true);
  QySgAudioNode* node = world.Instance(stereo);
  EXPECT_EQ(node->CreateVoice(), 0);
  EXPECT_EQ(node->Play(), 0);
  QyDefAudioNode* mono = world.Define("mono.wav");
  mono->SetFlag(QY_AUDIODEFFLAG_PLAY3D, true);
  mono->SetAudioFilename("mono.wav");
  EXPECT_TRUE(mono->HasFlag(QY_AUDIODEFFLAG_PLAY3D));
  QySgAudioNode* placed = world.Instance(mono);
  EXPECT_EQ(placed->CreateVoice(), 1);
  EXPECT_NE(dynamic_cast<QyAudioHandle3d*>(placed->GetVoice()), nullptr);
}

TEST(QyAudioStreamTest, AnMp3OfTheBaseNameWinsAndDecodesToItsSourceLength) {
  AudioTestWorld world;
  // The Wav holds only 100 samples, or 200 bytes, so the decoded total below also shows which of
  // the two files was played.
  world.Write("song.Wav", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 100)));
  world.Write("song.mp3", MakeMp3(WaveWriter::Sine(22050, 1, 22050, 440.0), 22050, 1, 64));
  QySgAudioNode* node = world.Instance(world.Define("song.wav"));
  Start(world, node);
  QyAudioStream* stream = node->GetVoice()->GetStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_STREQ(stream->GetOpenedName(), "song.mp3");
  world.Play(1.2);
  // The mp3 was made from 22050 mono samples, so exactly 44100 bytes must come out, without any
  // encoder padding.
  EXPECT_EQ(stream->GetDecodedTotal(), 22050u * 2);
  EXPECT_FALSE(node->IsPlaying());
}

TEST(QyAudioStreamTest, NoFileMeansNoVoice) {
  AudioTestWorld world;
  QySgAudioNode* node = world.Instance(world.Define("missing.wav"));
  EXPECT_EQ(node->Play(), 0);
  EXPECT_EQ(node->GetVoice(), nullptr);
  // This file exists and opens the way to a different failure: its 24-bit format is refused when
  // the sound buffer is made.
  world.Write("bad.Wav", WaveWriter().Format(WaveWriter::Pcm(22050, 1, 24)).Data({1, 2, 3}).Build());
  QySgAudioNode* bad = world.Instance(world.Define("bad.wav"));
  EXPECT_EQ(bad->Play(), 0) << "Create Second Sound Buffer Failed!";
}

}  // namespace
