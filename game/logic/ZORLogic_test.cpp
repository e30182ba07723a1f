// The game logic module: the logic step and its result codes, start actions,
// the save header, saving permission, memory saves and restores.

#include "game/logic/ZORLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/QySgAudioNode.h"
#include "game/characters/ZORActorAgile.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPDA.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "tests/support/AudioTestWorld.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/SaveGameWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveOverridePoses.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WaveWriter.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// Builds small game worlds by hand, advances the logic in steps of 0.05 s and checks each step's
// answer, error code, state and recorded calls. Most tests first call Begin, which takes a new
// game through its set change to the running state 1; the memory-save tests use a world of their
// own and step it directly. Failed checks are caught as text under the throwing reporter, while an
// inner returning reporter lets the same call continue past the failed check, so both outcomes can
// be examined. The logic clock is shared by the whole process, so the fixtures reset it.
std::string PlayerVariables(const char* extra = "") {
  return GameObjectBlock("hero",
                         std::string("\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                                     "\tB:\tis_static_mode = FALSE\r\n") +
                             extra) +
         GameObjectBlock("pal", "\tS:\tloading_name_model = \"pal\"\r\n");
}

class ZORLogicTest : public ::testing::Test {
 protected:
  // The clock is static and outlives a test, so it goes back to zero here and in the destructor.
  // Process 10 is the object the player's logic runs on; the partner test below uses 11.
  ZORLogicTest() {
    XQLogic::SetLogicClock(0.0f);
    w.Core().SetPlayerProcessId(10);
    w.Core().GetAliasManager();
  }
  ~ZORLogicTest() override { XQLogic::SetLogicClock(0.0f); }

  GameLogicWorldLogic& L() { return w.Logic(); }
  ZORLogicObjectActorPlayer& Player() { return *w.Core().GetPlayerActor(); }
  // Starts a chapter and runs the step that changes the set: the logic runs.
  void Begin() {
    // StartChapter only records the request, BeginRequestedChapter turns it into parameters for
    // the core, and the step after that changes the set. A failed ASSERT in here returns from
    // Begin alone; the calling test carries on.
    L().StartChapter("newyork", "c1_start", "newyork_set1");
    L().BeginRequestedChapter();
    ASSERT_TRUE(L().Run(0.05f, true));
    ASSERT_EQ(L().GetLogicState(), 1);
  }
  // Runs steps until one answers false: the number of steps run (at most `limit`).
  int StepsUntilFalse(int limit) {
    // Counting starts at 1, so the answer 0 can only mean that no step within the limit answered
    // false.
    for (int i = 1; i <= limit; ++i) {
      if (!L().Run(0.05f, true)) return i;
    }
    return 0;
  }

  // Declared before the world, so it is constructed first and destroyed last: a check that fails
  // while the world is built or torn down meets this reporter too.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{PlayerVariables(), {{"hero", ZOR_LOBTYPE_PLAYER}, {"pal", ZOR_LOBTYPE_PARTNER}}};
};

// --- The step -----------------------------------------------------------------------------------

TEST_F(ZORLogicTest, ANewGameChangesSetOnTheFirstStepWithTheNamesAsParameters) {
  L().StartChapter("newyork", "c1_start", "newyork_set1");
  EXPECT_EQ(L().GetErrorCode(), ZORLogic::ERROR_START_CHAPTER);
  // With the chapter requested but not yet begun, the step answers false and leaves the rest to
  // its caller; the state stays 0 until the set change.
  EXPECT_FALSE(L().Run(0.05f, true));  // the application enters its start-game state
  L().BeginRequestedChapter();
  // One parameter for each name given to StartChapter; the pop below hands back the set's name,
  // the last of the three.
  EXPECT_EQ(w.Core().GetNumForcedParameters(), 3u);
  EXPECT_STREQ(w.Core().PopForcedFunctionParameter(), "newyork_set1");
  EXPECT_EQ(L().GetRequestedSection(), "");
  EXPECT_EQ(L().GetLogicState(), 0);
  EXPECT_TRUE(L().Run(0.05f, true));
  EXPECT_EQ(w.Core().changes, std::vector<std::int32_t>{2});
  EXPECT_EQ(L().GetLogicState(), 1);
  // Two steps of 0.05 s make 0.1 s: the step that answered false counts towards the play time as
  // well.
  EXPECT_FLOAT_EQ(static_cast<float>(L().GetPlayTime()), 0.1f);
  EXPECT_FLOAT_EQ(XQLogic::GetLogicClock(), 0.1f);  // advanced once per step
}

// The step that sees the key still answers true and sets the countdown to 5. The next four steps
// answer true too, and the fifth answers false with the pause code.
TEST_F(ZORLogicTest, APauseIsReportedOnTheFifthStepAfterItWasSeen) {
  Begin();
  w.Input().SetInputValue(ZORInputController::INPUT_PAUSE, 1.0f);
  EXPECT_TRUE(L().Run(0.05f, true));  // seen
  EXPECT_EQ(L().GetErrorCountdown(), 5u);
  // The test never lowers the key itself, so the zero must come from the step.
  EXPECT_EQ(w.Input().GetInputValue(ZORInputController::INPUT_PAUSE), 0.0f);  // inputs cleared
  EXPECT_EQ(StepsUntilFalse(10), 5);
  EXPECT_EQ(L().GetErrorCode(), ZORLogic::ERROR_PAUSE_REQUESTED);
  EXPECT_NE(std::count(L().calls.begin(), L().calls.end(), "render"), 0);
}

// While the focus is away the countdown is held at 5, so none of the 20 steps answers false. It
// starts to run down only once the focus is back, and the fifth step from there reports the loss.
TEST_F(ZORLogicTest, ALastingFocusLossIsReportedFiveStepsAfterTheFocusReturns) {
  Begin();
  w.Input().SetFocus(false);
  EXPECT_EQ(StepsUntilFalse(20), 0);
  EXPECT_EQ(L().GetErrorCountdown(), 5u);
  w.Input().SetFocus(true);
  EXPECT_EQ(StepsUntilFalse(10), 5);
  EXPECT_EQ(L().GetErrorCode(), ZORLogic::ERROR_FOCUS_LOST);
  // The pause key and a focus loss in one step: the focus loss counts.
  w.Input().SetInputValue(ZORInputController::INPUT_PAUSE, 1.0f);
  w.Input().SetFocus(false);
  L().Run(0.05f, true);
  EXPECT_EQ(L().GetErrorCode(), ZORLogic::ERROR_FOCUS_LOST);
}

// Unlike a pause or a focus loss, these two requests have no countdown: the step in which they are
// made already answers false, with the countdown at 0.
TEST_F(ZORLogicTest, EndingTheGameOrStartingAChapterInsideAStepEndsThatStep) {
  Begin();
  L().duringStep = [&] { L().EndGame(); };
  EXPECT_FALSE(L().Run(0.05f, true));
  EXPECT_EQ(L().GetErrorCode(), ZORLogic::ERROR_END_GAME);
  EXPECT_EQ(L().GetErrorCountdown(), 0u);
  EXPECT_TRUE(L().WasGameCompleted());
  // Taking the flag also clears it, so the second call answers false and the completed save can be
  // claimed only once.
  EXPECT_TRUE(L().TakeSpecialCompletedSaveFlag());
  EXPECT_FALSE(L().TakeSpecialCompletedSaveFlag());

  Begin();
  L().duringStep = [&] { L().StartChapter("paris", "c2", "paris_set1"); };
  EXPECT_FALSE(L().Run(0.05f, true));
  EXPECT_EQ(L().GetErrorCode(), ZORLogic::ERROR_START_CHAPTER);
  EXPECT_EQ(L().GetErrorCountdown(), 0u);
}

// The first pair is a state beyond 0 and 1. The second has the valid state 0 with start action 4,
// so there the failure must come from the action.
TEST_F(ZORLogicTest, AnUnknownStateOrStartActionIsFatal) {
  L().ForceState(2, 0);
  EXPECT_EQ(QyFatalTextOf([&] { L().Run(0.05f, true); }), "Assert failure: (false)");
  L().ForceState(0, 4);
  EXPECT_EQ(QyFatalTextOf([&] { L().Run(0.05f, true); }), "Assert failure: (false)");
}

TEST_F(ZORLogicTest, RestartMakesThePerGameObjectsAfreshInOrder) {
  Begin();
  const ZORInventoryManager* inventories = L().GetInventoryManager();
  ZORPDA* pda = L().GetPDA();
  // The PDA, the input lock and the parameter list are all put out of their fresh state first;
  // otherwise the checks after Restart would pass even if it did nothing.
  pda->SetOpen(true);
  L().DisablePlayerInput();
  w.Core().PushForcedFunctionParameter("left over");
  L().calls.clear();
  L().Restart();
  // The list was cleared just before Restart, so this compares its recorded calls exactly, order
  // included.
  EXPECT_EQ(L().calls,
            (std::vector<std::string>{"camera reset", "cues stopped", "forget player", "front end reset"}));
  // The old pointer is only compared by address here; it must not be followed once Restart has
  // replaced the manager.
  EXPECT_NE(L().GetInventoryManager(), inventories);
  EXPECT_EQ(L().GetPDA(), pda);  // kept, its state reset
  EXPECT_FALSE(pda->IsOpen());
  EXPECT_EQ(L().GetInteractMap(), static_cast<ZORInteractMapBase*>(L().GetButtonMap()));
  EXPECT_TRUE(L().GetButtonMap()->IsActive());
  EXPECT_EQ(w.Core().GetNumForcedParameters(), 0u);
  EXPECT_EQ(L().GetLogicState(), 0);
  EXPECT_FALSE(L().IsPlayerInputDisabled());
  EXPECT_EQ(L().GetPlayerName(), nullptr);
}

// --- The save header ----------------------------------------------------------------------------

TEST_F(ZORLogicTest, TheDefaultSaveNameCarriesTheTimePlayed) {
  // 3725.5 s is 1 h (3600) + 2 min (120) + 5.5 s; the half second is dropped, which gives
  // 01:02:05.
  L().SetPlayTime(3725.5);
  L().MakeDefaultSaveName();
  EXPECT_STREQ(L().GetSaveName(), "PLACEHOLDER (01:02:05)");
  // Converting a NaN or a float beyond the integer's range to an integer is undefined in C++, so
  // these values need handling before the time is split up. Only the text before the time is
  // checked; what the time reads is left open.
  for (const float odd : {std::numeric_limits<float>::quiet_NaN(), -5.0f, 1e30f}) {
    L().SetPlayTime(odd);
    L().MakeDefaultSaveName();
    EXPECT_EQ(std::string(L().GetSaveName()).rfind("PLACEHOLDER (", 0), 0u) << odd;
  }
}

TEST_F(ZORLogicTest, TheHeaderKeysRoundTripInOrder) {
  XQNamedDataStore& header = L().OpenSaveHeader();
  L().SetPlayTime(61.0);
  L().SetSubtitlesEnabled(true);
  L().SetSaveEnabled(false);
  g_defaultFloorSurfaceType = 7;
  L().WriteSaveHeader();
  std::vector<std::string> keys;
  keys.reserve(10);
  ASSERT_GE(header.BeginBlock("header"), 0);
  // The variables come back in the order they were written, so this loop checks the order of the
  // keys as well as their presence.
  for (int i = 0; i < 10; ++i) keys.emplace_back(header.GetNextVar()->GetName());
  EXPECT_EQ(keys, (std::vector<std::string>{"save_game_full_name", "save_game_time", "subtitles_enabled",
                                            "audio_gain_music", "audio_gain_speech", "audio_gain_sfx",
                                            "default_floor_surface_type", "is_save_enabled",
                                            "screen_centre_x", "screen_centre_y"}));

  // Every value is moved away from what was written, so that the checks below pass only if the
  // read puts it back.
  L().SetPlayTime(0.0);
  L().SetSubtitlesEnabled(false);
  L().SetSaveEnabled(true);
  g_defaultFloorSurfaceType = 0;
  L().gains[0] = L().gains[1] = L().gains[2] = 0.0f;
  L().ReadSaveHeader();
  // 61 s reads as 00:01:01. The name was formed without the test calling MakeDefaultSaveName.
  EXPECT_STREQ(L().GetSaveName(), "PLACEHOLDER (00:01:01)");
  EXPECT_EQ(L().GetPlayTime(), 61.0);
  EXPECT_TRUE(L().AreSubtitlesEnabled());
  EXPECT_FALSE(L().IsSaveEnabled());
  EXPECT_EQ(g_defaultFloorSurfaceType, 7);
  // The three gains differ from one another, so a read that swapped two of them would show.
  EXPECT_EQ(L().gains[0], 0.5f);
  EXPECT_EQ(L().gains[1], 0.25f);
  EXPECT_EQ(L().gains[2], 0.75f);
  // This is a global, not part of the world, so the value must be put back for the tests that
  // follow.
  g_defaultFloorSurfaceType = 0;
}

// A header of every key, the one named written with the given type and value.
void WriteHeader(XQNamedDataStore& h, const char* odd, std::int32_t oddType, const void* oddValue) {
  // The store may still hold the keys of an earlier case, and a key meant to be missing would then
  // be found after all.
  h.Reset();
  const float gain = 0.5f;
  const float time = 61.0f;
  const std::int32_t zero = 0;
  const struct {
    const char* key;
    std::int32_t type;
    const void* value;
  } keys[] = {{"save_game_full_name", XQ_NDT_STRING, "saved"},
              {"save_game_time", XQ_NDT_FLOAT, &time},
              {"subtitles_enabled", XQ_NDT_BOOLEAN, &zero},
              {"audio_gain_music", XQ_NDT_FLOAT, &gain},
              {"audio_gain_speech", XQ_NDT_FLOAT, &gain},
              {"audio_gain_sfx", XQ_NDT_FLOAT, &gain},
              {"default_floor_surface_type", XQ_NDT_INTEGER, &zero},
              {"is_save_enabled", XQ_NDT_BOOLEAN, &zero},
              {"screen_centre_x", XQ_NDT_INTEGER, &zero},
              {"screen_centre_y", XQ_NDT_INTEGER, &zero}};
  for (const auto& k : keys) {
    // A null `odd` means a header without a fault; the test for it must come first, since strcmp
    // may not be given null. A negative type leaves the key out, and the other keys keep their
    // order.
    if (odd && std::strcmp(k.key, odd) == 0) {
      if (oddType >= 0) h.NewSingleValue("header", k.key, oddType, oddValue);
    } else {
      h.NewSingleValue("header", k.key, k.type, k.value);
    }
  }
}

TEST_F(ZORLogicTest, ABadHeaderIsReportedAndNothingIsApplied) {
  // The check asks for a length strictly below the limit, and 256 characters are already refused.
  const std::string longName(256, 'n');
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tooLoud = 1.5f;
  const std::int32_t one = 1;
  struct Case {
    const char* key;
    std::int32_t type;  // -1: the key is missing
    const void* value;
    const char* message;
  };
  // screen_centre_y is the last key written, so its case shows that the whole header is checked
  // before the first value is applied. The NaN gain fails because every ordered comparison with
  // NaN is false; 1.5 fails the upper bound.
  const std::vector<Case> cases = {
      {"audio_gain_sfx", -1, nullptr, "Assert failure: (ptrRecord)"},
      {"screen_centre_y", -1, nullptr, "Assert failure: (ptrRecord)"},
      {"save_game_time", XQ_NDT_INTEGER, &one,
       "Type mismatch on variable 'header.save_game_time' in XQNamedDataStore::GetVarIndexByName() - "
       "requested 2, got 1"},
      {"save_game_full_name", XQ_NDT_STRING, longName.c_str(),
       "Assert failure: (strlen( ptrRecord->GetString() ) < XQ_STRLEN_LARGE)"},
      {"audio_gain_sfx", XQ_NDT_FLOAT, &tooLoud, "Assert failure: (( gain >= 0.0f ) && ( gain <= 1.0f ))"},
      {"audio_gain_music", XQ_NDT_FLOAT, &nan, "Assert failure: (( gain >= 0.0f ) && ( gain <= 1.0f ))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    XQNamedDataStore& header = L().OpenSaveHeader();
    WriteHeader(header, c.key, c.type, c.value);
    // 5.0 and 0.125 differ from the 61.0 and 0.5 in the header, so a value applied before the
    // fault was found would be noticed below.
    L().SetPlayTime(5.0);
    L().MakeDefaultSaveName();
    L().gains[0] = L().gains[2] = 0.125f;
    // A restore asks first, silently, and refuses the save.
    EXPECT_EQ(QyFatalTextOf([&] { EXPECT_FALSE(L().IsRestorableSaveHeader(header)); }), "");
    EXPECT_EQ(QyFatalTextOf([&] { L().ReadSaveHeader(); }), c.message);
    // Under the throwing reporter the read ends at the failed check. With this one it continues
    // past it, and must still apply nothing. The reporter lasts until the end of the loop's pass,
    // so the next case throws again.
    const ScopedReturningReporter returning;
    L().ReadSaveHeader();
    EXPECT_EQ(L().GetPlayTime(), 5.0);
    EXPECT_EQ(L().gains[0], 0.125f);
    EXPECT_EQ(L().gains[2], 0.125f);
    EXPECT_STRNE(L().GetSaveName(), "saved");
  }
  // The same header without a fault is applied.
  WriteHeader(*L().GetSaveRestoreHeader(), nullptr, 0, nullptr);
  EXPECT_TRUE(L().IsRestorableSaveHeader(*L().GetSaveRestoreHeader()));
  L().ReadSaveHeader();
  EXPECT_STREQ(L().GetSaveName(), "saved");
  EXPECT_EQ(L().GetPlayTime(), 61.0);
}

// --- Saving permission ----------------------------------------------------------------------------

TEST_F(ZORLogicTest, SavingIsAllowedInFreeRoamingAndStaticOnly) {
  Begin();
  for (std::int32_t mode = 1; mode < ZOR_PLAYER_MODE_NUM_MODES; ++mode) {
    Player().SetPlayerLogicMode(mode);
    L().UpdateSaveAllowed(mode);
    // Mode 1 is free roaming and mode 4 is static; the loop reaches every other mode from 1 up and
    // expects a refusal.
    EXPECT_EQ(L().IsSaveAllowed(), mode == 1 || mode == 4) << mode;
  }
  // Back to a mode that allows saving, so the refusal below can come only from the save switch.
  Player().SetPlayerLogicMode(1);
  L().UpdateSaveAllowed(1);
  L().SetSaveEnabled(false);
  EXPECT_FALSE(L().IsSaveAllowed());
}

TEST_F(ZORLogicTest, SavingWaitsATenthOfASecondAfterInteractActivity) {
  Begin();
  ScriptedButtonMap& map = L().UseScriptedButtonMap();
  EXPECT_TRUE(L().Run(0.05f, true));
  EXPECT_TRUE(L().IsSaveAllowed());
  map.active = true;
  L().Run(0.05f, true);
  // The map is idle again before the first check, so the refusal comes from the wait that activity
  // leaves behind, not from the activity itself.
  map.active = false;
  EXPECT_FALSE(L().IsSaveAllowed());
  L().Run(0.05f, true);  // 0.05 s later
  EXPECT_FALSE(L().IsSaveAllowed());
  // This step lands at about 0.10 s, on the limit itself, where float rounding could decide. The
  // check therefore comes after one more, at about 0.15 s.
  L().Run(0.05f, true);
  L().Run(0.05f, true);
  EXPECT_TRUE(L().IsSaveAllowed());
}

TEST_F(ZORLogicTest, SavingWaitsForABusyPartnerInGame) {
  Begin();
  L().Run(0.05f, true);
  w.Core().SetPartnerProcessId(11);
  // The cast is dereferenced without a test, so object 11 must have a ZORActor as its graphics
  // object.
  auto& partner = *dynamic_cast<ZORActor*>(w.Object(11).GetGraphicsObject());
  partner.SetBusy(true);
  EXPECT_FALSE(L().IsSaveAllowed());
  // A busy partner holds up saving only while in game; with the flag off the same busy partner no
  // longer matters.
  L().inGame = false;
  EXPECT_TRUE(L().IsSaveAllowed());
  L().inGame = true;
  partner.SetBusy(false);
  EXPECT_TRUE(L().IsSaveAllowed());
}

TEST_F(ZORLogicTest, ANegativeModeIsRefusedWithoutReadingTheTable) {
  // The message names only the upper bound, yet -1 must fail the same check: a plain signed
  // comparison would let it through to an index before the table.
  EXPECT_EQ(QyFatalTextOf([&] { L().UpdateSaveAllowed(-1); }),
            "Assert failure: (playerLogicMode < ZOR_PLAYER_MODE_NUM_MODES)");
  EXPECT_EQ(QyFatalTextOf([&] { L().UpdateSaveAllowed(11); }),
            "Assert failure: (playerLogicMode < ZOR_PLAYER_MODE_NUM_MODES)");
  // Mode 1 first sets the permission to true, so the refused call under the returning reporter has
  // a value it could spoil.
  L().UpdateSaveAllowed(1);
  const ScopedReturningReporter returning;
  L().UpdateSaveAllowed(-1);
  EXPECT_TRUE(L().IsSaveAllowedByMode());  // unchanged
}

// --- Restores ----------------------------------------------------------------------------------------

TEST_F(ZORLogicTest, AFailedRestoreStopsTheLoadingScreen) {
  Begin();
  const std::vector<std::uint8_t> junk(64, 0x5A);
  const XQSaveGameImage image(junk.data(), static_cast<std::uint32_t>(junk.size()));
  L().calls.clear();
  // This hook supplies the reader's result, so the junk bytes are never expected to parse. A
  // nonzero result makes RestoreGame answer false, and 0 makes it answer true.
  L().restoreResult = [] { return 2; };
  EXPECT_FALSE(L().RestoreGame(&image, "slot1", false));
  EXPECT_EQ(L().GetRestoreResult(), 2);
  // Calling front or back on an empty vector is undefined, so this has to end the test first.
  ASSERT_FALSE(L().calls.empty());
  EXPECT_EQ(L().calls.front(), "loading start");
  EXPECT_EQ(L().calls.back(), "loading stop");
  EXPECT_EQ(L().GetLogicState(), 0);

  L().calls.clear();
  L().restoreResult = [] { return 0; };
  EXPECT_TRUE(L().RestoreGame(&image, "slot1", false));
  EXPECT_EQ(L().GetLogicState(), 1);
  EXPECT_TRUE(L().IsFadeInRequested());
}

TEST_F(ZORLogicTest, ARestoreWithoutAnImageStopsBeforeRestart) {
  Begin();
  const ZORInventoryManager* inventories = L().GetInventoryManager();
  EXPECT_EQ(QyFatalTextOf([&] { L().RestoreGame(nullptr, "", true); }), "Assert failure: (saveGame)");
  const ScopedReturningReporter returning;
  // Cleared after the throwing attempt, so the list holds the second call alone: the loading
  // screen starts and stops, with none of Restart's entries between.
  L().calls.clear();
  EXPECT_FALSE(L().RestoreGame(nullptr, "", true));
  EXPECT_EQ(L().GetInventoryManager(), inventories);  // no restart
  EXPECT_EQ(L().calls, (std::vector<std::string>{"loading start", "loading stop"}));
}

class ZORLogicMemorySaveTest : public ::testing::Test {
 protected:
  ZORLogicMemorySaveTest() { XQLogic::SetLogicClock(0.0f); }
  ScopedThrowingFatalReporter reporter;
  SaveGameWorld w;
};

TEST_F(ZORLogicMemorySaveTest, ASaveNamingAPoseOfAMissingObjectOrANonActorIsRefusedAndTheGameGoesOn) {
  const std::vector<std::uint8_t> body = w.SaveBody();
  // The last object is no actor (type 0).
  const std::string notAnActor = SaveGameCore::ObjectName(GameLogicWorld::kFirstObjectId + 3);
  const struct {
    std::string name;
    bool restored;
  } cases[] = {{"", true}, {"no_such_object", false}, {notAnActor, false}};
  // The empty name restores the save unchanged and shows that it is sound, so the two refusals
  // after it come from the added pose. All three run in the same world, which must still take a
  // restore after a refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> bytes = c.name.empty() ? body : SaveWithOverridePose(body, c.name, "sit");
    // An edited save must differ in size from the original, which proves the pose went in; the
    // unedited one only has to hold something.
    ASSERT_NE(bytes.size(), c.name.empty() ? 0u : body.size());
    w.ForgetSavedState();
    const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // The inner expectation checks the answer, the outer one that no fatal check was raised: a bad
    // pose is an ordinary refusal.
    EXPECT_EQ(QyFatalTextOf([&] { EXPECT_EQ(w.Logic().RestoreGame(&image, "", false), c.restored); }), "");
  }
}

TEST_F(ZORLogicMemorySaveTest, TwoMemorySavesKeepOneImageWithoutANestedSave) {
  ZORLogic& logic = w.Logic();
  logic.RequestMemorySave();
  EXPECT_TRUE(logic.Run(0.05f, true));
  ASSERT_TRUE(logic.HasMemorySave());
  // Kept as a number, because the second save replaces the image it was read from.
  const std::uint32_t firstSize = logic.GetMemorySave()->GetSize();
  logic.RequestMemorySave();
  logic.Run(0.05f, true);
  ASSERT_TRUE(logic.HasMemorySave());
  const XQSaveGameImage& image = *logic.GetMemorySave();
  const std::vector<std::uint8_t> bytes(image.GetData(), image.GetData() + image.GetSize());
  const std::vector<std::string> idents = SaveImageBuilder::Parse(bytes).Idents();
  // The second save is made while the first is still held. If the held one were written into it,
  // each save would contain the one before and grow without end; the bound of 64 bytes below
  // catches the same growth by size.
  EXPECT_EQ(std::count(idents.begin(), idents.end(), "MEMSAVE_"), 0);
  EXPECT_LE(image.GetSize(), firstSize + 64);
}

TEST_F(ZORLogicMemorySaveTest, ADiscardAfterARestoreRequestLeavesNoSaveToRead) {
  ZORLogic& logic = w.Logic();
  logic.RequestMemorySave();
  logic.Run(0.05f, true);
  logic.RequestMemoryRestore();
  logic.DiscardMemorySave();
  EXPECT_FALSE(logic.HasMemorySave());
  // The restore request outlives the discarded save, so the step still tries it and stops at the
  // check for a missing image.
  EXPECT_EQ(QyFatalTextOf([&] { logic.Run(0.05f, true); }), "Assert failure: (saveGame)");
  // Replacing the save (a restore of another game) frees it as well.
  logic.RequestMemorySave();
  logic.Run(0.05f, true);
  logic.RequestMemoryRestore();
  logic.SetMemorySave(nullptr);
  // With this reporter the step runs to its end instead of being cut short, so the messages show
  // that the check fails exactly once.
  const ScopedReturningReporter returning;
  logic.Run(0.05f, true);
  EXPECT_EQ(ScopedReturningReporter::Messages(), std::vector<std::string>{"Assert failure: (saveGame)"});
  EXPECT_EQ(logic.GetPendingStartAction(), ZOR_START_ACTION_MEMORY_RESTORE);  // kept, as the step leaves it
}

TEST_F(ZORLogicMemorySaveTest, AMemoryRestoreRunsFromTheHeldSave) {
  ZORLogic& logic = w.Logic();
  logic.RequestMemorySave();
  logic.Run(0.05f, true);
  logic.RequestMemoryRestore();
  logic.Run(0.05f, true);
  EXPECT_EQ(logic.GetRestoreResult(), 0);
  EXPECT_TRUE(logic.HasMemorySave());  // a restore from memory keeps it
  EXPECT_EQ(logic.GetLogicState(), 1);
}

TEST_F(ZORLogicTest, ThePauseMenuPausesThePlayingSoundsAndResumesThem) {
  AudioTestWorld audio;
  // The sound is looped, so it cannot run out and drop from the lists while the test is going on.
  audio.Write("loop.wav", WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, 22050)));
  QyDefAudioNode* definition = audio.Define("loop.wav", QY_AUDIODEFFLAG_PLAYLOOPED);
  QySgAudioNode* active = audio.Instance(definition);
  QySgAudioNode* pausedBefore = audio.Instance(definition);
  QySgAudioNode* silent = audio.Instance(definition);
  ASSERT_EQ(active->Play(), 1);
  ASSERT_EQ(pausedBefore->Play(), 1);
  // A played node waits in the started list until a frame moves it to the active list. `started`
  // is played after this frame, so the pause has to cover both lists.
  audio.Frame();
  ASSERT_EQ(audio.audio.GetActiveList().GetCount(), 2u);
  pausedBefore->Pause();
  QySgAudioNode* started = audio.Instance(definition);
  ASSERT_EQ(started->Play(), 1);
  ASSERT_EQ(audio.audio.GetStartedList().GetCount(), 1u) << "played this frame, not yet started";

  L().PauseAudioNodes();
  // The three are active, pausedBefore and started; `silent` was never played and is left out.
  EXPECT_EQ(L().GetNumPausedAudioNodes(), 3u) << "a paused node still counts as playing";
  EXPECT_TRUE(active->IsPaused());
  EXPECT_TRUE(started->IsPaused());
  EXPECT_FALSE(silent->IsPlaying());
  L().PauseAudioNodes();
  EXPECT_EQ(L().GetNumPausedAudioNodes(), 3u) << "opened again: the same nodes, once each";

  L().ResumeAudioNodes();
  EXPECT_EQ(L().GetNumPausedAudioNodes(), 0u);
  // pausedBefore plays again too, although it was paused before the menu opened: resuming covers
  // every node that was kept, whatever its state at the time.
  for (QySgAudioNode* node : {active, started, pausedBefore}) {
    EXPECT_TRUE(node->IsPlaying());
    EXPECT_FALSE(node->IsPaused());
  }

  L().PauseAudioNodes();
  // Forgetting empties the list without touching the nodes, so they stay paused and the resume
  // finds nothing to do.
  L().ForgetPausedAudioNodes();
  L().ResumeAudioNodes();
  EXPECT_TRUE(active->IsPaused()) << "forgotten nodes are not resumed";
}

// No AudioTestWorld is made here, so there is no manager to ask for nodes. Both calls must simply
// return; a failed check would end the test through the throwing reporter.
TEST_F(ZORLogicTest, PausingWithoutAnAudioManagerKeepsNothing) {
  L().PauseAudioNodes();
  L().ResumeAudioNodes();
  EXPECT_EQ(L().GetNumPausedAudioNodes(), 0u);
}

// --- A refused restore ---------------------------------------------------------------------------

TEST_F(ZORLogicTest, ARestoreRefusedAfterReadingPartOfTheSaveLeavesAFreshlyRestartedGame) {
  Begin();
  const std::vector<std::uint8_t> junk(64, 0x5A);
  const XQSaveGameImage image(junk.data(), static_cast<std::uint32_t>(junk.size()));
  const ZORInventoryManager* duringRestore = nullptr;
  // The save's reader gets part way, changing the game, then refuses it.
  L().restoreResult = [&] {
    // Remembers the manager made by the restart before the read. Finding a different one
    // afterwards proves that a second restart followed the refusal.
    duringRestore = L().GetInventoryManager();
    L().GetPDA()->SetOpen(true);
    L().DisablePlayerInput();
    w.Core().PushForcedFunctionParameter("half read");
    return 2;
  };
  L().calls.clear();
  EXPECT_FALSE(L().RestoreGame(&image, "slot1", false));
  EXPECT_EQ(L().GetRestoreResult(), 2);

  // A restart before the reader and another after it.
  const std::vector<std::string>& calls = L().calls;
  // The "restore" entry splits the list in two. Each Restart records "front end reset" once, so
  // one on either side means one restart before the read and one after it.
  const auto read = std::find(calls.begin(), calls.end(), "restore");
  ASSERT_NE(read, calls.end());
  EXPECT_EQ(std::count(calls.begin(), read, "front end reset"), 1);
  EXPECT_EQ(std::count(read, calls.end(), "front end reset"), 1);
  EXPECT_EQ(calls.back(), "loading stop");

  EXPECT_NE(L().GetInventoryManager(), duringRestore);
  EXPECT_FALSE(L().GetPDA()->IsOpen());
  EXPECT_FALSE(L().IsPlayerInputDisabled());
  EXPECT_EQ(w.Core().GetNumForcedParameters(), 0u);
  EXPECT_EQ(L().GetLogicState(), 0);
  EXPECT_EQ(L().GetPlayerName(), nullptr);

  // The restarted game takes the next restore as usual.
  L().restoreResult = [] { return 0; };
  EXPECT_TRUE(L().RestoreGame(&image, "slot1", false));
  EXPECT_EQ(L().GetLogicState(), 1);
}

TEST(ZORLogicCoreMakingTest, TheModuleMakesTheGamesOwnCore) {
  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform platform;
  ZORObjectManagerForSets objects;
  // The logic is handed a pointer to `objects`, which is declared first so that it is destroyed
  // after the logic.
  ZORLogic logic(&objects);
  logic.Init();
  // The cast checks the real type of the core that Init made, not just that there is one; the line
  // below checks that both accessors give the same object.
  EXPECT_NE(dynamic_cast<ZORLogicCore*>(logic.GetCore()), nullptr);
  EXPECT_EQ(logic.GetZORCore(), logic.GetCore());
}

}  // namespace
