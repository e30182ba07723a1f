/*
 * Checks the sound page and the sound callback against a real audio manager filled with recording
 * nodes. Page tests send messages to the slots by name or call the screen, then compare the stored
 * values, the manager's gains and the text outputs. Callback tests load banks from the named nodes
 * and count how often each instance was triggered. Nodes have to be added before `LoadSounds`,
 * which looks them up only when called.
 */
#include "game/frontend/ZORFrontEndSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndSoundCallback.h"
#include "gui/EventManager.h"
#include "gui/GuiString.h"
#include "gui/ValueManager.h"
#include "platform/shared/Utf16.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/RecordingFrontEndScreens.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/TestPlatform.h"

namespace {

// The engine's audio manager with recording sounds of the front end's
// names.
class FrontEndSounds {
 public:
  // The nodes leave the manager before it shuts down. `m_nodes` is declared after `audio`, so its
  // references are also dropped before the manager is destroyed.
  ~FrontEndSounds() {
    for (QyNodePtr& node : m_nodes) audio.RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    audio.PreShutdown();
  }
  // Registers a definition and one named instance of it, which is what `LoadSounds` needs: it
  // finds the instance by name and makes the bank's own instances from the definition. The node
  // added here is therefore not the one whose triggers the tests count.
  void Add(const char* runtimeName) {
    auto* definition = new RecordingAudioDef(RecordingAudioDef::Kind::Audio);
    definition->SetName((std::string(runtimeName) + "_def").c_str());
    audio.AppendDefNode(definition);
    QyNodePtr made;
    definition->CreateInstance(made, 0, runtimeName, nullptr);
    audio.AddSgNode(static_cast<QySgNode*>(made.Get()));
    m_nodes.push_back(made);
  }
  // Gives null for an empty slot or a node of another type. `k` must stay below `kMaxInstances`,
  // as the array access is unchecked.
  static RecordingAudioNode* Instance(const ZORFrontEndSoundCallback& sounds, std::int32_t index, int k) {
    return dynamic_cast<RecordingAudioNode*>(sounds.GetBank(index).instances[k].Get());
  }

  QyAudioManager audio;

 private:
  std::vector<QyNodePtr> m_nodes;
};

std::int32_t Stored(const char* name) {
  ZORRegistryKey key;
  OpenSoundKeyForRead(key);
  return ReadRegistryDword(key.get(), name);
}

// A failed ASSERT returns from this helper only; the calling test is marked as failed but carries
// on.
void Store(const char* name, std::int32_t value) {
  ZORRegistryKey key;
  ASSERT_TRUE(OpenSoundKeyForWrite(key));
  ASSERT_TRUE(WriteRegistryDword(key.get(), name, value));
}

// Members are built in the order declared, so the platform is current and the audio manager and
// GUI exist before the screen, which is destroyed first. The screen gets no front-end manager, so
// its speech test does nothing, and `Start` is left to the tests that need it.
class ZORFrontEndSoundTest : public ::testing::Test {
 protected:
  ZORFrontEndSoundTest() : screen(&gui.Root(), nullptr, nullptr) {}

  // Goes through the registered slot instead of calling the screen, so the command names and their
  // handlers are tested too.
  void Change(const char* command, std::int32_t value) {
    Gui::MessageInt message;
    message.value = value;
    Gui::AsSlot<Gui::MessageInt>(gui.Root().GetEventManager().FindSlot("FE_Sound", command))->Invoke(message);
  }
  std::string Text(const char* output) {
    auto* out =
        Gui::AsValueOut<Gui::GString<char16_t>>(gui.Root().GetValueManager().FindOutput("FE_Sound", output));
    return platform::Utf16::ToUtf8(out->GetValue().c_str());
  }
  // Category 0 stands for the master volume, the same split that `SetGain` makes.
  float Gain(std::uint32_t category) const {
    return category == 0 ? sounds.audio.GetMasterVolume() : sounds.audio.GetCategoryVolume(category);
  }

  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  FrontEndSounds sounds;
  InterfaceGui gui{{}};
  ZORFrontEndSound screen;
};

// The rows run in turn on one screen, so the second music row also shows that -5 replaces the 100
// stored by the first. Each expected gain is the held value times 0.01 times the weight: effects
// at 100 gives 0.95, ambience at 30 with weight 1 gives 0.3.
TEST_F(ZORFrontEndSoundTest, AChangeIsHeldToAHundredAppliedWeightedAndStored) {
  struct Case {
    const char* command;
    std::int32_t value;
    std::uint32_t category;
    const char* stored;
    const char* text;
    std::int32_t expected;
    float gain;
  };
  const Case cases[] = {
      {"ChangeMusic", 150, 1, "Music", "MusOut", 100, 0.64f},
      {"ChangeMusic", -5, 1, "Music", "MusOut", 0, 0.0f},
      {"ChangeMaster", 50, 0, "Master", "MasOut", 50, 0.5f},
      {"ChangeEffects", 100, 2, "Effects", "SfxOut", 100, 0.95f},
      {"ChangeSpeech", 100, 3, "Speech", "SpeOut", 100, 0.9f},
      {"ChangeAmbient", 30, 4, "Ambience", "AmbOut", 30, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.value));
    Change(c.command, c.value);
    EXPECT_EQ(Stored(c.stored), c.expected);
    EXPECT_FLOAT_EQ(Gain(c.category), c.gain);
    EXPECT_EQ(Text(c.text), std::to_string(c.expected) + "%");
  }
}

TEST_F(ZORFrontEndSoundTest, StartMovesTheSlidersAsStoredAndAppliesThemHeld) {
  Store("Music", 120);
  Store("Speech", 40);
  RecordingSlot<Gui::MessageInt> music(&gui.Root().GetEventManager(), "music");
  RecordingSlot<Gui::MessageInt> master(&gui.Root().GetEventManager(), "master");
  // The slots must listen before `Start`, since the slider signals are sent during that call.
  ASSERT_TRUE(music.Listen("FE_Sound", "SetMusic"));
  ASSERT_TRUE(master.Listen("FE_Sound", "SetMaster"));
  screen.Start();
  EXPECT_EQ(music.last.value, 120);  // the slider as stored
  EXPECT_EQ(master.last.value, 80);  // missing: the default
  // The 120 was held to 100 after the slider signal went out, and the held value was written back
  // over the stored one.
  EXPECT_EQ(screen.GetVolume(ZORFrontEndSound::VOLUME_MUSIC), 100);
  EXPECT_EQ(Stored("Music"), 100);
  EXPECT_FLOAT_EQ(Gain(1), 0.64f);
  // Speech at 40 with weight 0.9: 40 * 0.01 * 0.9 = 0.36.
  EXPECT_FLOAT_EQ(Gain(3), 0.36f);
  // The default was written too, so the volume is no longer missing.
  EXPECT_EQ(Stored("Master"), 80);
  EXPECT_EQ(Text("SpeOut"), "40%");
}

TEST_F(ZORFrontEndSoundTest, DefaultsSetEveryVolumeToEightyPercentOfItsWeight) {
  // Moves two volumes away from the default first, so that the reset has stored values to replace.
  Change("ChangeMaster", 10);
  Change("ChangeEffects", 10);
  Gui::MessageEmpty message;
  Gui::AsSlot<Gui::MessageEmpty>(gui.Root().GetEventManager().FindSlot("FE_Sound", "SetDefaults"))
      ->Invoke(message);
  // Indexed by category, each 0.8 times the weight; music is 0.8 * 0.64 = 0.512.
  const float gains[] = {0.8f, 0.512f, 0.76f, 0.72f, 0.8f};
  for (std::uint32_t category = 0; category < 5; ++category) EXPECT_FLOAT_EQ(Gain(category), gains[category]);
  for (const char* name : {"Master", "Music", "Effects", "Speech", "Ambience"})
    EXPECT_EQ(Stored(name), 80) << name;
  EXPECT_EQ(Text("MasOut"), "80%");
}

TEST_F(ZORFrontEndSoundTest, SpeechTestRestartsTheOneSpeechInstance) {
  RecordingFrontEndScreens screens;
  InterfaceGui managerGui{{}};
  ZORFrontEndManager manager(&managerGui.Root(), nullptr, &screens);
  // The fixture's screen has no manager, so a second one is made with it. Both use the same owner
  // and command names on this GUI, and calling `speech` directly makes plain which of them is
  // tested.
  ZORFrontEndSound speech(&gui.Root(), nullptr, &manager);
  sounds.Add("speech_test:0");
  manager.GetSoundCallback()->LoadSounds();
  RecordingAudioNode* instance =
      FrontEndSounds::Instance(*manager.GetSoundCallback(), FE_SOUND_SPEECH_TEST, 0);
  ASSERT_NE(instance, nullptr);
  speech.OnSpeechTest();
  speech.OnSpeechTest();
  // Each call stops and then triggers the same instance, so two calls leave two triggers on it.
  EXPECT_EQ(instance->triggers, 2);
  EXPECT_EQ(manager.GetSoundCallback()->GetBank(FE_SOUND_SPEECH_TEST).count, 1);
}

// The callback is declared last and so destroyed first, releasing its instances while the audio
// manager still exists.
class ZORFrontEndSoundCallbackTest : public ::testing::Test {
 protected:
  FrontEndSounds sounds;
  ZORFrontEndSoundCallback callback;
};

TEST_F(ZORFrontEndSoundCallbackTest, ShortSoundsTakeTurnsOverFourInstances) {
  sounds.Add("menu_hover:0");
  sounds.Add("Rez_ErireVad:0");
  callback.LoadSounds();
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_HOVER).count, 4);
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_MUSIC).count, 1);
  // Five plays take instances 0, 1, 2, 3 and then 0 again.
  for (int i = 0; i < 5; ++i) callback.PlayHoverSound();
  std::vector<int> triggers;
  triggers.reserve(4);
  for (int k = 0; k < 4; ++k)
    triggers.push_back(FrontEndSounds::Instance(callback, FE_SOUND_MENU_HOVER, k)->triggers);
  EXPECT_EQ(triggers, (std::vector<int>{2, 1, 1, 1}));  // the fifth restarts the first

  callback.PlaySound(Gui::GString<char>("Rez_ErireVad:0"));
  callback.PlaySound(Gui::GString<char>("no_such_sound"));
  EXPECT_EQ(FrontEndSounds::Instance(callback, FE_SOUND_MENU_MUSIC, 0)->triggers, 1);
  // The music bank has a single instance, and its cleared enabled flag below shows that the stop
  // reached it.
  callback.StopAll();
  EXPECT_FALSE(FrontEndSounds::Instance(callback, FE_SOUND_MENU_MUSIC, 0)->GetBaseFlags() &
               QY_BASEFLAG_ENABLED);
}

// With a count of 0, `TakeNext` returns before it touches `next`, so repeated calls neither index
// the bank nor move its turn.
TEST_F(ZORFrontEndSoundCallbackTest, ASoundWithoutANodeIsSilentHoweverOftenItPlays) {
  callback.LoadSounds();  // no nodes at all
  for (int i = 0; i < 5; ++i) {
    callback.Play(FE_SOUND_MENU_BACK);
    callback.Stop(FE_SOUND_MENU_BACK);
    callback.PlayPressSound();
  }
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_BACK).count, 0);
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_BACK).next, 0);
  callback.StopAll();
}

TEST_F(ZORFrontEndSoundCallbackTest, ReleasedInstancesKeepTheirCountsButPlayNothing) {
  sounds.Add("menu_select:0");
  callback.LoadSounds();
  callback.PlayPressSound();
  callback.ReleaseSounds();
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_SELECT).count, 4);
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_SELECT).instances[0].Get(), nullptr);
  // The count is still 4, so turns go on over empty slots: `next` was 1 after the first play, five
  // more bring it to 2, and the stop below to 3. The reload has to set it back to 0.
  for (int i = 0; i < 5; ++i) callback.PlayPressSound();
  callback.StopSound(Gui::GString<char>("menu_select:0"));
  // Loading again makes fresh instances from the first.
  callback.LoadSounds();
  EXPECT_EQ(callback.GetBank(FE_SOUND_MENU_SELECT).next, 0);
  // The first instance had been triggered once before the release, so a count of 0 shows that this
  // is a new one.
  EXPECT_EQ(FrontEndSounds::Instance(callback, FE_SOUND_MENU_SELECT, 0)->triggers, 0);
}

}  // namespace
