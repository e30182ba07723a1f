// The sample's conversation played as a player plays it, by the mouse alone,
// in-process on the headless platform: the crate's talk action chosen from
// its action menu, the speaker's lines heard from their voices, shown as
// subtitles and spoken by its face, and the speech menu's choices clicked,
// each answered in its own words; and the music that plays under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/QyAudioHandleBase.h"
#include "engine/audio/QyAudioStream.h"
#include "engine/audio/QySgAudioNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLoadingThread.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/interface/JOVLinearMenu.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Text.h"
#include "gui/TextRender.h"
#include "platform/HidUsages.h"
#include "platform/shared/SoundMixer.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioStreamQy.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQPlatform.h"

namespace {

using Line = SampleInstallBuilder::SpokenLine;

class CalvornWholeGameConversationTest : public WholeGameTest {
 protected:
  void Play(const std::function<void()>& steps) {
    ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText();
  }
  ZORSpeechLine& SpeechLine() { return *Game().GetLogic()->GetSpeechLine(); }
  ZORSpeechMenu& SpeechMenu() { return *Game().GetLogic()->GetSpeechMenu(); }
  static XQAudioSystem* Audio() {
    XQPlatform* platform = XQPlatform::FindPlatform();
    return platform ? platform->GetAudioSystem() : nullptr;
  }
  // The file the playing speech cue's stream opened ("" when none plays).
  static std::string SpokenFile() {
    XQAudioSpeechSystem* speech = Audio() ? Audio()->GetSpeechSystem() : nullptr;
    XQAudioCue* cue = speech ? speech->GetFirstPlayingCue() : nullptr;
    auto* stream = cue ? dynamic_cast<XQAudioStreamQy*>(cue->GetStream()) : nullptr;
    QySgAudioNode* node = stream ? stream->GetLayerInstance(0) : nullptr;
    const QyAudioStream* voice = node && node->GetVoice() ? node->GetVoice()->GetStream() : nullptr;
    return voice ? voice->GetOpenedName() : "";
  }
  // The speaker's facial controller (null without one).
  static ZORFacialAnimationControllerQy* SpeakerFace() {
    XQLogicCore* core = XQLogicObject::GetLogicCore();
    const std::int32_t id = core ? core->FindLogicObjectIdByName(SampleInstallBuilder::kSpeaker) : -1;
    XQLogicObject* speaker = id >= 0 ? core->GetLogicObjectById(static_cast<std::uint32_t>(id)) : nullptr;
    auto* typed = speaker
                      ? dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(speaker->GetTypedObject())
                      : nullptr;
    XQObjectForSetsRW* body = typed ? typed->GetGraphicObject() : nullptr;
    return body ? dynamic_cast<ZORFacialAnimationControllerQy*>(body->m_dmorphAnimationController) : nullptr;
  }
  // The strongest weight of the seven lip-sync channels now.
  static float LipWeight() {
    const ZORFacialAnimationControllerQy* face = SpeakerFace();
    if (!face) return 0.0f;
    float strongest = 0.0f;
    for (const std::int32_t channel : {4, 5, 6, 7, 8, 21, 22})
      strongest = std::max(strongest, face->GetChannelWeights()[channel]);
    return strongest;
  }
  // The voices the mix has heard whose tone is `hertz` (each voice of the
  // sample is a tone of its own; the pitch is counted from the zero
  // crossings of its 16-bit samples).
  std::size_t HeardTones(double hertz) const {
    std::size_t found = 0;
    for (const platform::HeardVoice& voice : run->HeardVoices()) {
      const platform::SoundFormat& format = voice.format;
      if (format.bitsPerSample != 16 || format.channels == 0 || format.samplesPerSec == 0) continue;
      const std::size_t frames = voice.bytes.size() / 2 / format.channels;
      if (frames < format.samplesPerSec / 10) continue;
      std::size_t crossings = 0;
      std::int16_t last = 0;
      for (std::size_t frame = 0; frame < frames; ++frame) {
        std::int16_t value = 0;
        std::memcpy(&value, voice.bytes.data() + frame * 2 * format.channels, 2);
        if (frame > 0 && (last < 0) != (value < 0)) ++crossings;
        last = value;
      }
      const double pitch = static_cast<double>(crossings) / 2.0 /
                           (static_cast<double>(frames) / static_cast<double>(format.samplesPerSec));
      if (std::abs(pitch - hertz) < hertz * 0.05 && voice.peakGain > 0.0f) ++found;
    }
    return found;
  }
  // The loudest sample of the mix over its last `frames` frames.
  std::int32_t Loudest(std::size_t frames) const {
    const std::vector<std::int16_t> mixed = run->RecordedSound();
    std::int32_t loudest = 0;
    const std::size_t from = mixed.size() > frames * 2 ? mixed.size() - frames * 2 : 0;
    for (std::size_t i = from; i < mixed.size(); ++i)
      loudest = std::max(loudest, std::abs(std::int32_t{mixed[i]}));
    return loudest;
  }
  static XQAudioCue* MusicCue() {
    XQAudioMusicSystem* music = Audio() ? Audio()->GetMusicSystem() : nullptr;
    return music ? music->FindPlayingCue(SampleInstallBuilder::kMusicTrack) : nullptr;
  }
  static std::int32_t PlayerSceneStatus() {
    return XQLogicObject::GetStateVars()->GetInteger(SampleInstallBuilder::kPlayer, "scene_status");
  }
  bool Shows(const Line& line) {
    return !SpeechLine().IsIdle() && SpeechLine().GetShownText() == Gui::GString<char16_t>(line.text);
  }

  // Waits for the line's subtitle, and checks it, its voice and the
  // speaker's lips while it shows.
  void HearAndSee(const Line& line) {
    FramesUntil([&] { return Shows(line); }, 300);
    ASSERT_TRUE(Shows(line)) << "state " << SpeechLine().GetState();
    Gui::Layer* layer = SpeechLine().GetLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->IsVisible());
    auto* subtitle = dynamic_cast<Gui::Text*>(TheGui().FindControl(SampleInstallBuilder::kSubtitleControl));
    ASSERT_NE(subtitle, nullptr);
    ASSERT_NE(subtitle->GetTextRender(), nullptr);
    EXPECT_EQ(subtitle->GetTextRender()->GetText(), line.text);
    const Gui::GuiColour& colour = SpeechLine().GetColour();
    EXPECT_EQ(colour.red, (SampleInstallBuilder::kSpeakerColour >> 16) & 0xFFu);
    EXPECT_EQ(colour.green, (SampleInstallBuilder::kSpeakerColour >> 8) & 0xFFu);
    EXPECT_EQ(colour.blue, SampleInstallBuilder::kSpeakerColour & 0xFFu);
    // The voice is the line's own file, and the lips move while it shows.
    std::string voice = SpokenFile();
    for (char& c : voice) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(voice.find(std::to_string(line.number) + line.voiceExtension), std::string::npos) << voice;
    float lips = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
      ASSERT_TRUE(run->Frames(1));
      lips = std::max(lips, LipWeight());
    }
    EXPECT_GT(lips, 0.0f) << "no lip sync on the speaker's face";
    // The mix hears the voice.
    EXPECT_GE(HeardTones(line.voiceHertz), 1u) << line.voiceHertz << " Hz";
  }

  // Waits for the speech menu to take the player's choice, then clicks the
  // choice's square in the strip.
  void Choose(std::int32_t index) {
    ASSERT_TRUE(WaitFor("the speech menu", [&] {
      return SpeechMenu().GetMenuState() == 3 &&
             Game().GetLogic()->GetPlayerLogicMode() == ZOR_PLAYER_MODE_SPEECH_MENU;
    }));
    auto* strip =
        dynamic_cast<Gui::JOVLinearMenu*>(TheGui().FindControl(SampleInstallBuilder::kSpeechMenuControl));
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetEntryCount(), 2);
    // The speech menu's layer (the game's name for it) fades in.
    ASSERT_TRUE(WaitFor("the speech menu's layer", [&] { return IsLayerShown("TALK_Root_Layer"); }));
    const float x = strip->GetMargin() + Gui::JOVLinearMenu::kEntrySize * (static_cast<float>(index) + 0.5f);
    ASSERT_TRUE(run->MoveMouseOntoControl(*strip, x, Gui::JOVLinearMenu::kEntrySize * 0.5f));
    ASSERT_TRUE(run->Frames(1));
    EXPECT_EQ(strip->GetHighlighted(), index);
    ASSERT_TRUE(run->Click(0));
  }

  // The player talks to the crate: its action menu's talk row.
  void Talk() {
    RightClickTheHotSpot();
    ASSERT_TRUE(Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());
    ClickActionMenuRow(1);
  }
};

TEST_F(CalvornWholeGameConversationTest,
       TheCratesTalkRunsAConversationWhoseChoicesAreClickedAndAnsweredApart) {
  sample.AddConversation().AddMusic();
  HearSound();
  Play([&] { StartSample(WholeGameStartAtTheSet(true)); });
  Play([&] {
    WaitFor("the game to take input",
            [&] { return Game().FindPlayerObject() && Game().GetInputLockCountdown() == 0.0f; });
  });
  EXPECT_NE(SpeakerFace(), nullptr) << "the speaker has a face";

  // The first talk: the greeting (a wave file), the menu, the first choice
  // and its answer (an MP3).
  // The music plays under the walk to the crate.
  Play([&] { FramesUntil([&] { return MusicCue() != nullptr; }, 60); });
  ASSERT_NE(MusicCue(), nullptr);
  Play([&] { Talk(); });
  Play([&] { HearAndSee(SampleInstallBuilder::kGreeting); });
  EXPECT_EQ(PlayerSceneStatus(), 2);
  // While the speaker speaks, the music is ducked.
  EXPECT_LT(Audio()->GetMusicSystem()->GetDuckGain(), 0.7f);
  ASSERT_NE(MusicCue(), nullptr);
  Play([&] { Choose(0); });
  Play([&] { HearAndSee(SampleInstallBuilder::kWeatherAnswer); });
  EXPECT_TRUE(SpeechMenu().IsChosen(SampleInstallBuilder::kSpeechChoices[0]));
  Play([&] { FramesUntil([&] { return SpeechLine().IsIdle() && PlayerSceneStatus() == 0; }, 300); });
  ASSERT_EQ(PlayerSceneStatus(), 0) << "the conversation is over";
  // Its end fades the music out: once the fade's time has passed and the
  // answer is over, the cue is gone and the mix is silent.
  Play([&] {
    FramesUntil([&] { return MusicCue() == nullptr; },
                static_cast<int>((SampleInstallBuilder::kMusicFadeOut + 1.0f) * 30.0f));
  });
  EXPECT_EQ(MusicCue(), nullptr);
  Play([&] { ASSERT_TRUE(run->Frames(10)); });
  EXPECT_EQ(Loudest(1470 * 5), 0);

  // The second talk: the same greeting, the second choice, another answer.
  Play([&] { Talk(); });
  Play([&] { HearAndSee(SampleInstallBuilder::kGreeting); });
  Play([&] { Choose(1); });
  Play([&] { HearAndSee(SampleInstallBuilder::kTimeAnswer); });
  EXPECT_TRUE(SpeechMenu().IsChosen(SampleInstallBuilder::kSpeechChoices[1]));
}

// The hero, walked by a click on the floor to stand right behind the crate,
// within its reach, talks to it from there: the talk needs no walk, and the
// greeting starts with the hero where he stood. (The camera follows the
// hero, so the crate is clicked where it is shown now.)
TEST_F(CalvornWholeGameConversationTest, TheCratesTalkFromRightBehindItStartsTheConversationWithoutAWalk) {
  sample.AddConversation();
  Play([&] { StartSample(WholeGameStartAtTheSet()); });
  Play([&] {
    WaitFor("the game to take input",
            [&] { return Game().FindPlayerObject() && Game().GetInputLockCountdown() == 0.0f; });
  });
  const SampleInstallBuilder::Placed& crate = SampleInstallBuilder::kPlaced[1];
  Play([&] {
    ASSERT_TRUE(run->MoveMouseToWorld(crate.at[0] + 0.8f, 0.0f, crate.at[2] + 0.7f));
    ASSERT_TRUE(run->Frames(1));
    ASSERT_TRUE(run->Click(0));
    WaitUntilTheHeroStands();
  });
  const XQVector3 stood = Game().FindPlayerObject()->GetLocalTransform().pos;
  ASSERT_GT(stood.z, crate.at[2]) << "behind the crate";
  ASSERT_LT(std::hypot(stood.x - crate.at[0], stood.z - crate.at[2]), 1.0f) << stood.x << " " << stood.z;

  Play([&] {
    ASSERT_TRUE(run->MoveMouseToWorld(crate.at[0], SampleInstallBuilder::kCardHeight / 2, crate.at[2]));
    ASSERT_TRUE(run->Frames(1));
    ASSERT_TRUE(run->Click(1));
    ASSERT_TRUE(run->Frames(1));
    ASSERT_TRUE(Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());
    ClickActionMenuRow(1);
  });
  Play([&] { WaitFor("the greeting", [&] { return Shows(SampleInstallBuilder::kGreeting); }); });
  EXPECT_EQ(PlayerSceneStatus(), 2);
  const XQVector3 talked = Game().FindPlayerObject()->GetLocalTransform().pos;
  EXPECT_EQ(talked.x, stood.x);
  EXPECT_EQ(talked.z, stood.z);
}

// The music as the chapter begins: the player's script starts the track,
// which fades in over the time its cue says and is heard in the mix; the
// pause menu pauses the game's sounds, after which nothing is heard.
TEST_F(CalvornWholeGameConversationTest, TheMusicFadesInAsItsCueSaysAndIsNotHeardOnceThePauseMenuOpens) {
  sample.AddMusic();
  HearSound();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(1));
  Play([&] { FramesUntil([&] { return MusicCue() != nullptr; }, 30); });
  XQAudioCue* cue = MusicCue();
  ASSERT_NE(cue, nullptr);
  EXPECT_EQ(cue->GetType(), 1);
  // Rising over the fade-in: a quarter in, the gain and the mix are still
  // low; once it is over they are full.
  const int fadeFrames = static_cast<int>(SampleInstallBuilder::kMusicFadeIn * 30.0f);
  Play([&] { ASSERT_TRUE(run->Frames(fadeFrames / 4)); });
  ASSERT_EQ(MusicCue(), cue);
  const float early = cue->GetGain();
  const std::int32_t earlyLoudest = Loudest(1470 * 3);
  Play([&] { ASSERT_TRUE(run->Frames(fadeFrames)); });
  ASSERT_EQ(MusicCue(), cue);
  const float full = cue->GetGain();
  const std::int32_t fullLoudest = Loudest(1470 * 3);
  EXPECT_GT(full, 0.9f);
  EXPECT_LT(early, full * 0.75f);
  EXPECT_GT(earlyLoudest, 0) << "heard from the start";
  EXPECT_GT(fullLoudest, earlyLoudest + earlyLoudest / 4);
  EXPECT_GE(HeardTones(SampleInstallBuilder::kMusicHertz), 1u);

  // The pause menu: nothing is heard from its first frames on.
  Play([&] { Pause(); });
  run->ClearRecordedSound();
  Play([&] { ASSERT_TRUE(run->Frames(5)); });
  EXPECT_EQ(Loudest(1470 * 4), 0) << "the game's sounds go on under the pause menu";
  EXPECT_TRUE(run->HeardVoices().empty());
  // Back in play, the music goes on where it was paused.
  Play([&] {
    ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseResume));
    WaitFor("the game in play", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; });
    ASSERT_TRUE(run->Frames(10));
  });
  EXPECT_GT(Loudest(1470 * 4), 0) << "the music is heard again";
}

// The slice a newcomer gets from the sample's writer, played from the start
// with sound: the logos skipped by a key, "New game" clicked, the set with
// its music and its speaker, and the crate's talk starting the
// conversation's greeting.
TEST_F(CalvornWholeGameConversationTest, TheSliceTheSampleWriterWritesIsPlayedFromTheLogosToTheGreeting) {
  sample.AddPlayableSlice();
  HearSound();
  Play([&] { StartSample("-window"); });
  Play([&] {
    WaitFor("the legal notice's first second", [&] { return Game().GetLogoManager()->GetItemAge() > 1.1f; });
    ASSERT_TRUE(run->TapKey(platform::hid::kSpace));
    WaitFor("the menus", [&] { return Game().GetState() == ZOR_APP_STATE_FRONT_END; });
  });
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  Play([&] {
    ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kMainMenuNewGame));
    WaitFor("the game in play", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; });
  });
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  Play([&] { FramesUntil([&] { return MusicCue() != nullptr; }, 120); });
  ASSERT_NE(MusicCue(), nullptr) << "the music starts with the chapter";
  EXPECT_NE(SpeakerFace(), nullptr) << "the speaker stands in the set";
  Play([&] {
    FramesUntil(
        [&] { return !Game().GetLoadingScreen()->IsShown() && Game().GetInputLockCountdown() == 0.0f; }, 120);
  });
  Play([&] { Talk(); });
  Play([&] { HearAndSee(SampleInstallBuilder::kGreeting); });
  EXPECT_GE(HeardTones(SampleInstallBuilder::kMusicHertz), 1u) << "the music is heard";
}

}  // namespace
