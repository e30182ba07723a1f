/*
 * Checks how a placed sound node works out its pitch, pan, volume and gains, and how its state
 * machine moves through fades, trigger limits and removal. The node cases make instances of a
 * looped definition, place them or set their multipliers, then either call Compute and Randomise
 * directly or let the test world advance. A successful Play or Trigger is followed by world.Frame
 * before world.Play moves time on, because the sound has not started until that frame has run. The
 * closing cases build a definition from a stored header and look at the debug drawing.
 */
#include "engine/audio/QySgAudioNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/QyAudioHandleBase.h"
#include "engine/audio/QyDefAudioHeader.h"
#include "engine/common/QyRand.h"
#include "tests/support/AudioTestWorld.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/WaveWriter.h"

namespace {

class QySgAudioNodeTest : public ::testing::Test {
 protected:
  // The file holds three seconds of mono sound at 22050 Hz and the definition loops it, so the end
  // of the data does not cut a fade short while a test lets time pass.
  void SetUp() override {
    world.Write("loop.Wav", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 22050 * 3)));
    definition = world.Define("loop.wav", QY_AUDIODEFFLAG_PLAYLOOPED);
  }
  // Row 3 of the matrix holds the translation. The world matrix has to be refreshed as well, since
  // the distance checks work from the world position and would otherwise still see the old place.
  static void Place(QySgNode* node, float x) {
    node->GetLocalMatrixForWrite()->m[3][0] = x;
    node->UpdateWorldMatrix();
  }
  AudioTestWorld world;
  QyDefAudioNode* definition = nullptr;
};

// The ranges are changed before the instance is made, because the flags are expected on a node
// fresh from the definition. Only pitch and delay get a range whose ends differ, so volume and pan
// must stay without their flags.
TEST_F(QySgAudioNodeTest, InstancesDeriveTheirOverridesFromTheRanges) {
  definition->m_fMinPitch = 0.5f;
  definition->m_fMaxRepeatDelay = 2.0f;
  QySgAudioNode* node = world.Instance(definition);
  const QyAudioPlayState& s = node->GetPlayState();
  EXPECT_TRUE(s.Has(QY_AUDIOSTATEFLAG_PITCHFROMDEFRANGE));
  EXPECT_TRUE(s.Has(QY_AUDIOSTATEFLAG_DELAYFROMDEFRANGE));
  EXPECT_FALSE(s.Has(QY_AUDIOSTATEFLAG_VOLUMEFROMDEFRANGE));
  EXPECT_FALSE(s.Has(QY_AUDIOSTATEFLAG_PANFROMDEFRANGE));
  EXPECT_TRUE(s.Has(QY_AUDIOSTATEFLAG_FIRSTPLAY | QY_AUDIOSTATEFLAG_RESETTRIGGERLIMIT));
  EXPECT_EQ(node->GetState(), QY_SGAN_WAITINGTOPLAY);
  EXPECT_EQ(s.m_fBasePitch, 22050.0f) << "the prepared file's rate";
}

TEST_F(QySgAudioNodeTest, TriggerRangeAndLeadIn) {
  definition->SetFlag(QY_AUDIODEFFLAG_TRIGGERWHENINRANGE, true);
  definition->m_fMaxRadius = 10.0f;
  definition->m_fLeadInTime = 1.0f;
  definition->m_fLeadOutTime = 2.0f;
  QySgAudioNode* node = world.Instance(definition);
  // The multiplier stretches the radius to 10 * 2 = 20, so 20.5 lies just outside the range and
  // 19.5 just inside.
  node->GetPlayState().m_fMaxDistMul = 2.0f;
  Place(node, 20.5f);
  EXPECT_EQ(node->Play(), 0);
  EXPECT_EQ(node->GetState(), QY_SGAN_TRIGGERCONDITIONSNOTMET);
  node->Update();
  EXPECT_FALSE(node->IsPlaying());
  Place(node, 19.5f);
  node->Update();
  EXPECT_TRUE(node->IsPlaying());
  EXPECT_EQ(node->GetState(), QY_SGAN_LEADIN);
  world.Frame();
  world.Play(0.5);
  // Half of the one-second lead-in has passed, so the gain stands at about 0.5.
  EXPECT_NEAR(node->GetPlayState().m_fLeadGain, 0.5f, 0.02f);
  // Leaving the range turns the fade into a fade-out from the level reached.
  Place(node, 30.0f);
  world.Play(0.01);
  EXPECT_EQ(node->GetState(), QY_SGAN_LEADOUT);
  // The fade-out starts from gain 0.5 and so needs only half of its two seconds: 1.0 s, less the
  // 0.01 s already played, leaves 0.99 s.
  EXPECT_NEAR(node->GetPlayState().m_fCurrentLeadTime, 2.0f * 0.5f - 0.01f, 0.03f);
  world.Play(0.2);
  const float reached = node->GetPlayState().m_fLeadGain;
  EXPECT_LT(reached, 0.5f);
  // Coming back turns it into a fade-in from there.
  Place(node, 0.0f);
  world.Play(0.01);
  EXPECT_EQ(node->GetState(), QY_SGAN_LEADIN);
  // The fade-in covers only the missing part of the gain. After about 0.21 s of the two-second
  // fade-out the gain is near 0.395, so about 0.605 s of the one-second lead-in remains, less the
  // 0.01 s just played.
  EXPECT_NEAR(node->GetPlayState().m_fCurrentLeadTime, 1.0f * (1.0f - reached) - 0.01f, 0.03f);
}

// Between the two radii the gain falls in a straight line: at x = 6 it is (10 - 6) / (10 - 2) =
// 0.5. It stays at 1 up to the minimum radius and at 0 from the maximum radius on.
TEST_F(QySgAudioNodeTest, DistanceGainOfAttenuate3D) {
  definition->SetFlag(QY_AUDIODEFFLAG_ATTENUATE3D, true);
  definition->m_fMinRadius = 2.0f;
  definition->m_fMaxRadius = 10.0f;
  QySgAudioNode* node = world.Instance(definition);
  struct Case {
    float x;
    float gain;
  };
  for (const Case& c :
       {Case{0.0f, 1.0f}, Case{2.0f, 1.0f}, Case{6.0f, 0.5f}, Case{10.0f, 0.0f}, Case{50.0f, 0.0f}}) {
    Place(node, c.x);
    // Compute is called directly with no parent, so the gain is checked without a voice and
    // without inherited values.
    node->GetPlayState().Compute(node->GetWorldMatrix(), *definition, nullptr);
    EXPECT_FLOAT_EQ(node->GetPlayState().m_fDistanceGain, c.gain) << c.x;
  }
}

TEST_F(QySgAudioNodeTest, VolumesMultiplyAndClamp) {
  QySgAudioNode* node = world.Instance(definition);
  definition->m_uiCategory = 2;
  struct Case {
    float master;
    float category;
    float mul;
    float volume;
  };
  for (const Case& c :
       {Case{1.0f, 1.0f, 1.0f, 1.0f}, Case{0.5f, 0.5f, 1.0f, 0.25f}, Case{0.0f, 1.0f, 1.0f, 0.0f},
        Case{1.0f, 0.0f, 1.0f, 0.0f}, Case{4.0f, 4.0f, 1.0f, 1.0f}, Case{1.0f, 1.0f, 0.5f, 0.5f}}) {
    world.audio.SetMasterVolume(c.master);
    world.audio.SetCategoryVolume(2, c.category);
    node->SetVolumeMul(c.mul);
    node->GetPlayState().Compute(node->GetWorldMatrix(), *definition, nullptr);
    EXPECT_FLOAT_EQ(node->GetPlayState().m_fCurrentVolume, c.volume);
  }
  definition->m_uiCategory = 15;  // out of range: category 0
  // Category 2 still has volume 1.0 from the last case, so a result of 0.5 can only come from
  // category 0.
  world.audio.SetCategoryVolume(0, 0.5f);
  world.audio.SetMasterVolume(1.0f);
  node->SetVolumeMul(1.0f);
  node->GetPlayState().Compute(node->GetWorldMatrix(), *definition, nullptr);
  EXPECT_FLOAT_EQ(node->GetPlayState().m_fCurrentVolume, 0.5f);
  EXPECT_EQ(definition->m_uiCategory, 15u) << "the value is kept";
}

TEST_F(QySgAudioNodeTest, TriggerLimitWithoutResetDisablesTheNode) {
  QySgAudioNode* node = world.Instance(definition);
  // The reset flag is among the default flags. It has to go, or reaching the limit would not
  // disable the node.
  node->GetPlayState().Clear(QY_AUDIOSTATEFLAG_RESETTRIGGERLIMIT);
  node->SetTriggerLimit(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(node->Play(), 1);
    world.Frame();
    node->StopPlaying();
  }
  // Two plays use up the limit of 2 but leave the node enabled; it is the refused third attempt
  // that clears the flag.
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_ENABLED, QY_BASEFLAG_ENABLED);
  EXPECT_EQ(node->Play(), 0);
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
}

TEST_F(QySgAudioNodeTest, RandomisationRanges) {
  QySgAudioNode* node = world.Instance(definition);
  QyAudioPlayState& s = node->GetPlayState();
  // Default ranges with PanFromDefRange forced on: Pan up to Pan + 2, clamped.
  definition->m_fPan = 0.25f;
  definition->m_fRangeTolerance = 100.0f;
  s.Set(QY_AUDIOSTATEFLAG_PANFROMDEFRANGE);
  // Both start outside the pan range of -1 to 1, so the first draw replaces them.
  float low = 2.0f;
  float high = -2.0f;
  // A fixed seed gives the same draws in each run, so the bounds below do not fail by chance.
  QySRand(7);
  for (int i = 0; i < 200; ++i) {
    s.Randomise(*definition);
    low = std::min(low, s.m_fBasePan);
    high = std::max(high, s.m_fBasePan);
  }
  EXPECT_GE(low, 0.25f);
  EXPECT_LT(low, 0.3f);
  // Exact equality is possible because of the clamp: a pan spread over 0.25 to 2.25 passes 1.0 in
  // more than half of the draws.
  EXPECT_EQ(high, 1.0f);
  // Tolerance 0 keeps every value where it was.
  definition->m_fRangeTolerance = 0.0f;
  definition->m_fMinVolume = 0.1f;
  definition->m_fMaxVolume = 0.9f;
  s.Set(QY_AUDIOSTATEFLAG_VOLUMEFROMDEFRANGE);
  // The pan of -0.5 lies outside the definition's range, so this also shows that tolerance 0 does
  // not pull a value back into it.
  s.m_fBaseVolume = 0.33f;
  s.m_fBasePan = -0.5f;
  for (int i = 0; i < 20; ++i) {
    s.Randomise(*definition);
    EXPECT_EQ(s.m_fBaseVolume, 0.33f);
    EXPECT_EQ(s.m_fBasePan, -0.5f);
  }
}

TEST_F(QySgAudioNodeTest, PitchInheritanceMultipliesFrequencies) {
  QySgAudioNode* parent = world.Instance(definition);
  QyDefAudioNode* childDefinition = world.Define("loop.wav");
  QyNodePtr made;
  childDefinition->CreateInstance(made, 0, "child", parent);
  world.nodes.push_back(made);
  auto* child = static_cast<QySgAudioNode*>(made.Get());
  child->GetPlayState().Set(QY_AUDIOSTATEFLAG_INHERITPITCH | QY_AUDIOSTATEFLAG_INHERITPAN);
  // The parent goes first, because the child multiplies its own pitch by the parent's current one.
  parent->GetPlayState().Compute(parent->GetWorldMatrix(), *definition, nullptr);
  child->GetPlayState().m_fPanBias = 0.75f;
  // Set after the parent's Compute, which works out the current values anew and would replace it.
  parent->GetPlayState().m_fCurrentPan = 0.5f;
  child->GetPlayState().Compute(child->GetWorldMatrix(), *childDefinition, parent);
  EXPECT_FLOAT_EQ(child->GetPlayState().m_fCurrentPitch, 22050.0f * 22050.0f);
  EXPECT_FLOAT_EQ(child->GetPlayState().m_fCurrentPan, 1.0f) << "0 + 0.75 + 0.5, clamped";
}

TEST_F(QySgAudioNodeTest, StopFadesOutAndTriggerTurnsTheFadeBack) {
  definition->m_fLeadOutTime = 1.0f;
  definition->m_fLeadInTime = 1.0f;
  QySgAudioNode* node = world.Instance(definition);
  ASSERT_EQ(node->Trigger(), 1);
  EXPECT_EQ(node->GetBaseFlags() & QY_BASEFLAG_TRIGGERMASK, QY_BASEFLAG_TRIGGERMASK);
  world.Frame();
  world.Play(1.1);
  EXPECT_EQ(node->GetState(), QY_SGAN_PLAYING);
  node->StopPlaying();
  EXPECT_EQ(node->GetState(), QY_SGAN_LEADOUT);
  world.Play(0.25);
  EXPECT_NEAR(node->GetPlayState().m_fLeadGain, 0.75f, 0.02f);
  EXPECT_EQ(node->Trigger(), 1);
  EXPECT_EQ(node->GetState(), QY_SGAN_LEADIN);
  // The fade turned back at gain 0.75, so only about 0.25 s of the lead-in is left and half a
  // second is enough to reach full level.
  world.Play(0.5);
  EXPECT_EQ(node->GetState(), QY_SGAN_PLAYING);
  node->StopPlaying();
  world.Play(1.1);
  // The finished fade only marks the node for removal; the next frame stops it and takes it off
  // the active list, which sets the index to -1.
  EXPECT_EQ(node->GetState(), QY_SGAN_WAITINGFORREMOVAL);
  world.Frame();
  EXPECT_FALSE(node->IsPlaying());
  EXPECT_EQ(node->GetActiveIndex(), -1);
}

// Audio can be off in two ways, by the disable switch or by a cleared enabled bit on the manager,
// and either one must refuse to play. Reset still succeeds.
TEST_F(QySgAudioNodeTest, DisabledManagerPlaysNothing) {
  QySgAudioNode* node = world.Instance(definition);
  world.audio.SetDisableAudio(1);
  EXPECT_EQ(node->Play(), 0);
  world.audio.SetDisableAudio(0);
  world.audio.SetBaseFlags(world.audio.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  EXPECT_EQ(node->Play(), 0);
  EXPECT_EQ(node->CreateVoice(), 0);
  EXPECT_EQ(node->Reset(), 1);
  world.audio.SetBaseFlags(world.audio.GetBaseFlags() | QY_BASEFLAG_ENABLED);
}

TEST(QyDefAudioHeaderTest, BuildsADefinitionWithTheHeadersTransform) {
  AudioTestWorld world;
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QAUH"), "Set|AUD_rain");
  chunk.instanceSize = 160;
  std::vector<std::uint8_t>& f = chunk.fields;
  PutU32(f, 0, 0x5);
  // Entries 0, 5, 10 and 15 are the diagonal, which makes an identity matrix in bytes 4 to 67.
  for (int i = 0; i < 16; ++i) PutF32(f, 4 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  // Entry 12 is row 3, column 0, the x translation read back below as m[3][0].
  PutF32(f, 4 + 4 * 12, 3.5f);
  // 156 - 88 is 68, the first byte behind the matrix (4 + 64).
  PutU32(f, 156 - 88, 2);
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefAudioHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  QyNodePtr definition(header.GetDefinition());
  auto* audio = dynamic_cast<QyDefAudioNode*>(definition.Get());
  ASSERT_NE(audio, nullptr);
  EXPECT_STREQ(audio->GetName(), "Set|AUD_rain");
  EXPECT_EQ(audio->GetMatrix().m[3][0], 3.5f);
  EXPECT_EQ(audio->GetChannelIndex(), 2);
  EXPECT_EQ(audio->GetTransformWord(), 0x5u);
  EXPECT_EQ(world.audio.FindDefByName("Set|AUD_rain").Get(), audio);
  audio->Detach();
}

TEST_F(QySgAudioNodeTest, DebugFiguresShowTheAxesAndWhetherTheNodePlays) {
  RecordingDebugManager debug;
  definition->DebugRender();
  ASSERT_EQ(debug.axes.size(), 1u);
  EXPECT_EQ(debug.axes[0].size, 0.2f);

  QySgAudioNode* node = world.Instance(definition);
  EXPECT_EQ(node->DebugMarkerColour(), QY_AUDIO_DEBUG_SILENT_COLOUR);
  ASSERT_EQ(node->Play(), 1);
  // Play has succeeded, but the manager takes the node up only in the next frame, so the marker
  // passes through this colour before the active one.
  EXPECT_EQ(node->DebugMarkerColour(), QY_AUDIO_DEBUG_STARTING_COLOUR) << "played, not yet started";
  world.Frame();
  EXPECT_EQ(node->DebugMarkerColour(), QY_AUDIO_DEBUG_ACTIVE_COLOUR);
  node->DebugRender();
  EXPECT_EQ(debug.axes.size(), 2u);
}

}  // namespace
