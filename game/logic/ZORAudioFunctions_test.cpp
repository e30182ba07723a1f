// The audio script functions: music cues and their layers, gain evaluators,
// effects at objects, the fade-out and the typed parts the reverb and
// background-music rows need.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/ZORAudioEffectManager.h"
#include "game/audio/ZORAudioGainEvaluatorAlwaysOn.h"
#include "game/audio/ZORAudioGainEvaluatorIsPlayerActive.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLocationTag.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLogicObject.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/MusicCatalogueText.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioGainControllerDampened.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQProcess.h"
#include "xq/maths/XQMaths.h"

namespace {

using Params = RowParams;

// These tests call the audio script rows the way a script would: parameters are pushed onto an
// object's process, a pending function number is set and the object runs it. The fixture wires a
// fake audio manager, real music and speech systems and a recording effect manager into one game
// world, so the tests can read each result from the cue's layers, the evaluators or the recorded
// list. Bad parameters are checked through the exact text of the fatal error. The constants are
// decimal row numbers, to which Call adds 0x4000, so kCuePlay (50) becomes 0x4032.
enum AudioRow : std::int32_t {
  kCuePlay = 50,
  kNearObject = 65,
  kConstantGain = 68,
  kNearTag = 69,
  kEnableGainFor = 80,
  kPlayerActivity = 81,
  kNearObjectRange = 83,
  kNearTagRange = 85,
  kCueStop = 86,
  kRiseRate = 104,
  kMaximumGain = 106,
  kMinimumGain = 107,
  kCuePrepare = 110,
  kSetReverb = 113,
  kSfxPlayOnObject = 130,
  kSetReverbParameter = 148,
  kFadeOutAudio = 163,
  kRunBackgroundMusic = 257,
};

// An effect manager that records where effects play.
class RecordingEffects : public ZORAudioEffectManager {
 public:
  using ZORAudioEffectManager::ZORAudioEffectManager;
  // Notes the call as text and plays nothing. std::to_string writes six decimals, so "creak" at
  // "door" with 1 and 2 is kept as "creak@door 1.000000 2.000000", the form the expectations must
  // use.
  XQAudioEffect* PlayEffectAt(const char* effect, const char* position, float parameter1, float parameter2,
                              float /*dB*/, bool /*reuse*/) override {
    played.push_back(std::string(effect) + "@" + position + " " + std::to_string(parameter1) + " " +
                     std::to_string(parameter2));
    return nullptr;
  }
  std::vector<std::string> played;
};

class ZORAudioFunctionsTest : public ::testing::Test {
 protected:
  // The set's tag "LOCT_door" is what the rows find when a script says just "door". The evaluators
  // are created last, once all the audio parts are attached to the world's audio system.
  ZORAudioFunctionsTest() {
    SetImageBuilder set = SetImageBuilder::Minimal();
    set.tags.push_back({"LOCT_door", 0.0f, 0.0f, 3.0f});
    w.Objects().GetSetImage().Load(set.Build());
    w.Platform().GetAudioSystem()->SetAudioManager(&audio);
    w.Platform().GetAudioSystem()->SetMusicSystem(&music);
    w.Platform().GetAudioSystem()->SetSpeechSystem(&speech);
    w.Platform().GetAudioSystem()->SetEffectManager(&effects);
    evaluators.CreateEvaluators(&w.Logic());
  }
  // The audio parts are declared after the world and so are destroyed before it. They are detached
  // here first, or the world's audio system would be left with pointers to dead members. Music and
  // speech shut down while the audio manager is still attached, and that one goes last.
  ~ZORAudioFunctionsTest() override {
    XQAudioSystem& system = *w.Platform().GetAudioSystem();
    system.SetEffectManager(nullptr);
    system.SetSpeechSystem(nullptr);
    system.SetMusicSystem(nullptr);
    music.Shutdown();
    speech.Shutdown();
    system.SetAudioManager(nullptr);
  }

  // Runs one row on the given object's own process, which matters for rows that need a reverb or
  // background-music part in their caller. The stacks are emptied first, so nothing left by an
  // earlier call is taken for a parameter. The result is 1 when the row is done and 0 while it is
  // still running.
  int Call(ZORLogicObject& lob, std::int32_t row, const Params& params = {}) {
    XQProcess& process = *lob.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return lob.CallScriptFunction();
  }
  int Call(std::int32_t row, const Params& params = {}) { return Call(Ctrl(), row, params); }
  ZORLogicObject& Ctrl() { return w.Object(10); }
  XQAudioCue& Rain() {
    XQAudioCue* cue = music.FindCue("rain");
    EXPECT_NE(cue, nullptr);
    return *cue;
  }
  // The index counts from 0. The cast is to a reference, so a layer with another kind of
  // controller throws std::bad_cast instead of giving null.
  XQAudioGainControllerDampened& Layer(std::int32_t layer) {
    return dynamic_cast<XQAudioGainControllerDampened&>(*Rain().GetGainController(layer));
  }
  // Starts the cue that Rain() and Layer() look up, so tests that use those call it first.
  // ASSERT_EQ needs a function returning void, and a failure leaves only this helper, not the
  // test.
  void PlayRain() {
    ASSERT_EQ(Call(kCuePlay, {RowText("rain"), RowInt(0), RowInt(0), RowFloat(0.0f), RowFloat(0.0f)}), 1);
  }

  // Declared first so that it is in place while the world is being built and goes away last.
  ScopedThrowingFatalReporter reporter;
  // The objects get the ids 10 to 13 in the order listed. Their sfx_position differs on purpose:
  // "lever" names another place, "echo" has "No_Position", "radio" has an integer where a string
  // belongs, and "ctrl" gets no block here. The types given to "echo" and "radio" make them the
  // callers that the reverb and background-music rows accept.
  GameLogicWorld w{
      MusicCatalogueText() + GameObjectBlock("lever", "\tS:\tsfx_position = \"door\"\r\n") +
          GameObjectBlock("echo", "\tS:\tsfx_position = \"No_Position\"\r\n") +
          GameObjectBlock("radio",
                          "\tI:\tsfx_position = 3\r\n\tS:\taml_name = \"three\"\r\n\tI:\tmin_time = "
                          "5\r\n\tI:\tmax_time = 10\r\n\tB:\tprint_debug_info = FALSE\r\n\tB:\t"
                          "ignore_delay_initially = TRUE\r\n\tB:\tactive = FALSE\r\n"),
      {{"ctrl", 0}, {"lever", 0}, {"echo", 0x810013}, {"radio", ZOR_LOBTYPE_BGM}}};
  FakeXQAudioManager audio;
  XQAudioMusicSystem music{8};
  XQAudioSpeechSystem speech;
  RecordingEffects effects{&w.Logic()};
  ZORAudioGainEvaluatorManager evaluators;
};

// An unknown name and an empty one fail differently: "nope" passes the length check and is
// reported as not found, while "" already stops at the assertion.
TEST_F(ZORAudioFunctionsTest, TracksPlayFromTheCatalogue) {
  PlayRain();
  EXPECT_NE(music.FindCue("rain"), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kCuePlay, {RowText("nope"), RowInt(0), RowInt(0), RowFloat(0.0f), RowFloat(0.0f)});
            }),
            "a_cue_play: track \"nope\" not found.\n");
  EXPECT_EQ(QyFatalTextOf([&] { Call(kCuePrepare, {RowText("nope")}); }),
            "a_cue_prepare: music tag \"nope\" not found.\n");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kCuePlay, {RowText(""), RowInt(0), RowInt(0), RowFloat(0.0f), RowFloat(0.0f)});
            }),
            "Assert failure: (strlen( PARAM_STR(0) ) > 0)");
  EXPECT_EQ(Call(kCueStop, {RowText("rain"), RowFloat(0.5f)}), 1);
}

TEST_F(ZORAudioFunctionsTest, LayerNumbersCountFromOneExceptForTheRates) {
  PlayRain();
  // Rates take the layer index as given: 1 is the second layer.
  EXPECT_EQ(Call(kRiseRate, {RowText("rain"), RowInt(1), RowFloat(0.25f)}), 1);
  EXPECT_EQ(Layer(1).GetRiseRate(), 0.25f);
  EXPECT_EQ(Layer(0).GetRiseRate(), XQAudioGainControllerDampened::kRiseRate);
  // Limits take layer numbers: 1 is the first layer.
  EXPECT_EQ(Call(kMaximumGain, {RowText("rain"), RowInt(1), RowFloat(6.0f)}), 1);
  // Number 2 is index 1, so only the second layer's minimum moves. Its maximum stays at 1.0, which
  // shows that the two limit rows touch neither each other's value nor the other layer.
  EXPECT_EQ(Call(kMinimumGain, {RowText("rain"), RowInt(2), RowFloat(40.0f)}), 1);
  EXPECT_NE(Layer(0).GetMaximumGain(), 1.0f);
  EXPECT_EQ(Layer(1).GetMaximumGain(), 1.0f);
  EXPECT_NE(Layer(1).GetMinimumGain(), 0.0f);
  // A rate for layer 4 is past the last layer index.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kRiseRate, {RowText("rain"), RowInt(4), RowFloat(0.25f)});
            }),
            "Assert failure: (substream < XQAudioCue::MAX_SUBSTREAMS)");
  // Number 0 becomes index -1 once the row has taken one off, so the lower bound is the check that
  // fails here.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kMaximumGain, {RowText("rain"), RowInt(0), RowFloat(6.0f)});
            }),
            "Assert failure: (substream >= 0)");
}

TEST_F(ZORAudioFunctionsTest, LayersGetTheirEvaluators) {
  PlayRain();
  // Evaluators are added to a layer in call order: the two calls for layer number 1 fill slots 0
  // and 1 of index 0, and the two for number 2 do the same at index 1. Changing the order of these
  // calls changes the GetEvaluator lookups below.
  EXPECT_EQ(Call(kNearObject, {RowText("rain"), RowInt(1), RowText("lever"), RowFloat(4.0f)}), 1);
  EXPECT_EQ(
      Call(kNearTagRange, {RowText("rain"), RowInt(1), RowText("door"), RowFloat(5.0f), RowFloat(2.0f)}), 1);
  EXPECT_EQ(Call(kConstantGain, {RowText("rain"), RowInt(2), RowFloat(6.0f)}), 1);
  EXPECT_EQ(Call(kPlayerActivity, {RowText("rain"), RowInt(2), RowFloat(0.0f), RowInt(3)}), 1);

  auto* object = dynamic_cast<ZORAudioGainEvaluatorProximityToLogicObject*>(Rain().GetEvaluator(0, 0));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetObjectName(), "lever");
  EXPECT_EQ(object->GetRadius(), 4.0f);
  EXPECT_EQ(object->GetFadeWidth(), 4.0f) << "the width is the range";
  auto* tag = dynamic_cast<ZORAudioGainEvaluatorProximityToLocationTag*>(Rain().GetEvaluator(0, 1));
  ASSERT_NE(tag, nullptr);
  // Only part of the name is compared, so the evaluator may hold the tag with or without its
  // prefix.
  EXPECT_NE(tag->GetTagName().find("door"), std::string::npos);
  EXPECT_EQ(tag->GetRadius(), 5.0f);
  EXPECT_EQ(tag->GetFadeWidth(), 2.0f);
  auto* constant = dynamic_cast<ZORAudioGainEvaluatorAlwaysOn*>(Rain().GetEvaluator(1, 0));
  ASSERT_NE(constant, nullptr);
  EXPECT_FLOAT_EQ(constant->GetGain(), XQDecibelsToGain(6.0f));
  auto* activity = dynamic_cast<ZORAudioGainEvaluatorIsPlayerActive*>(Rain().GetEvaluator(1, 1));
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->GetActivityMask(), 3u);
  // The row was given 0.0 and the gain is 1.0, as 0 dB means an unchanged level.
  EXPECT_EQ(activity->GetActiveGain(), 1.0f);

  // Switching the evaluators that follow a name.
  EXPECT_EQ(Call(kEnableGainFor, {RowText("LEVER"), RowInt(0)}), 1);
  // "LEVER" reaches the evaluator for "lever", so case does not matter. The evaluator for "door"
  // sits on the same layer and stays on, so the switch goes by name and not by layer.
  EXPECT_EQ(object->GetEnabled(), 0);
  EXPECT_EQ(tag->GetEnabled(), 1);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kNearTag, {RowText("rain"), RowInt(1), RowText(""), RowFloat(4.0f)});
            }),
            "Assert failure: (strlen( PARAM_STR(2) ) > 0)");
}

// Music and speech take the row's fade time of 0.28, while the effects keep the default of their
// base class.
TEST_F(ZORAudioFunctionsTest, TheFadeOutSparesTheEffects) {
  EXPECT_EQ(Call(kFadeOutAudio), 1);
  EXPECT_EQ(music.GetFadeToTime(), 0.28f);
  EXPECT_EQ(speech.GetFadeToTime(), 0.28f);
  EXPECT_EQ(effects.GetFadeToTime(), XQAudioSubsystem::kFadeToTime);
}

TEST_F(ZORAudioFunctionsTest, EffectsPlayWhereTheObjectSays) {
  // "lever" plays at "door", the place its sfx_position gives. "ctrl" and "echo" play at their own
  // names, so "No_Position" counts as having no place set.
  for (const char* object : {"ctrl", "lever", "echo"})
    EXPECT_EQ(Call(kSfxPlayOnObject, {RowText(object), RowText("creak"), RowFloat(1.0f), RowFloat(2.0f)}), 1);
  EXPECT_EQ(effects.played,
            (std::vector<std::string>{"creak@ctrl 1.000000 2.000000", "creak@door 1.000000 2.000000",
                                      "creak@echo 1.000000 2.000000"}));
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kSfxPlayOnObject, {RowText("radio"), RowText("creak"), RowFloat(1.0f), RowFloat(2.0f)});
            }),
            "Assert failure: (dataType == XQ_NDT_STRING)");
}

TEST_F(ZORAudioFunctionsTest, TypedRowsCheckTheCallersPart) {
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kSetReverbParameter, {RowInt(2), RowFloat(1.0f)});
            }),
            "Assert failure: (ptrReverb)");
  EXPECT_EQ(QyFatalTextOf([&] { Call(kRunBackgroundMusic); }), "Assert failure: (ptrBgm)");
  {
    // With a reporter that returns, the rows go on past the failed check and must still come back
    // as done, so a script with the wrong caller does not hang on them.
    const ScopedReturningReporter returning;
    EXPECT_EQ(Call(kSetReverb), 1);
    EXPECT_EQ(Call(kRunBackgroundMusic), 1) << "done without effect";
  }
  EXPECT_EQ(Call(w.Object(12), kSetReverbParameter, {RowInt(2), RowFloat(1.5f)}), 1);
  // The background-music routine never finishes.
  EXPECT_EQ(Call(w.Object(13), kRunBackgroundMusic), 0);
  // No new function is set before this second run, so it continues the same pending row, which
  // must still be unfinished.
  EXPECT_EQ(w.Object(13).CallScriptFunction(), 0);
}

TEST_F(ZORAudioFunctionsTest, EngineEffectsNeedAPlaceAndANode) {
  constexpr std::int32_t kSfxPlay = 94;
  constexpr std::int32_t kSfxStop = 95;
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kSfxPlay, {RowText("ghost"), RowText("creak"), RowFloat(1.0f)});
            }),
            "a_sfx_play: failed to find object/tag \"ghost\".");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kSfxPlay, {RowText(""), RowText("creak"), RowFloat(1.0f)});
            }),
            "Assert failure: (strlen( PARAM_STR(0) ) > 0)");
  // An integer in the place of the sound name reads as a null string, which the play row refuses.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kSfxPlay, {RowText("lever"), RowInt(3), RowFloat(1.0f)});
            }),
            "Assert failure: (PARAM_STR(1))");
  // An object or a tag with a sound that has no node: nothing plays, nothing is said.
  EXPECT_EQ(Call(kSfxPlay, {RowText("lever"), RowText("creak"), RowFloat(1.0f)}), 1);
  // No object is called "door", so the name is found among the tags instead.
  EXPECT_EQ(Call(kSfxPlay, {RowText("door"), RowText("creak"), RowFloat(1.0f)}), 1);
  EXPECT_EQ(Call(kSfxStop, {RowInt(0), RowText("creak")}), 1);
  // Unlike the play row, the stop row accepts a cell that is not a string and still finishes.
  EXPECT_EQ(Call(kSfxStop, {RowInt(0), RowInt(0)}), 1) << "no sound name: nothing stops";
}

}  // namespace
