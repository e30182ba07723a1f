// The front end on the sample installation: the program started without a
// place to start at plays the logos, a key skips them into the main menu over
// the front end's own scene, and the menu's "New game" starts the sample's
// chapter; the menus' sounds and title pictures, the extras' level select,
// the options page and the save list's thumbnails come from the sample too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QySgNode.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/QyJovApp.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLoadingThread.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndExtras.h"
#include "game/frontend/ZORFrontEndGfx.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndScene.h"
#include "game/frontend/ZORFrontEndSoundCallback.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/frontend/ZORSaveLoadEntry.h"
#include "game/frontend/ZORSaveLoadList.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "gui/Control.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/GuiScriptManagerGY.h"
#include "gui/GuiSoundCallback.h"
#include "gui/Image.h"
#include "gui/Layer.h"
#include "gui/ListBox.h"
#include "gui/Messages.h"
#include "gui/Movie.h"
#include "gui/SingleTexture.h"
#include "gui/Slot.h"
#include "gui/Text.h"
#include "gui/TextRender.h"
#include "platform/HidUsages.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/shared/Utf16.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/common/XQBakedMsgs.h"
#include "xq/graphics/XQTextureQy.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/platform/XQPlatform.h"

namespace {

// The program started on the sample with its front end, without a place to
// start at, in a folder of its own.
class CalvornWholeGameFrontEndTest : public WholeGameTest {
 protected:
  // Writes the sample with its front end and starts the program on it; the
  // text of any fatal report.
  std::string Start() {
    return QyFatalTextOf([&] {
      sample.AddFrontEnd();
      StartSample("-audio=off -window");
    });
  }
  // A key held for one frame, as a player presses it.
  void PressAKey() {
    run->SetKey(platform::hid::kSpace, true);
    ASSERT_TRUE(run->Frames(1));
    run->SetKey(platform::hid::kSpace, false);
    ASSERT_TRUE(run->Frames(1));
  }
  // Starts, skips the legal notice and lets the logo movie play out: the
  // main menu opens.
  void ReachTheMainMenu() {
    ASSERT_EQ(Start(), "");
    ASSERT_EQ(QyFatalTextOf([&] {
                ASSERT_TRUE(
                    WaitFor("the legal notice's first second", [&] { return Logos().GetItemAge() > 1.1f; }));
                PressAKey();
                ASSERT_TRUE(WaitFor("the end of the logos",
                                    [&] { return Game().GetState() != ZOR_APP_STATE_LOGOS; }));
              }),
              "")
        << desktop.debugText();
    ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  }

  // The player clicks the main menu's "New game" entry.
  void ClickNewGame() { ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kMainMenuNewGame)); }
  ZORFrontEndManager& FrontEnd() { return *Game().GetFrontEndManager(); }
  ZORLogoManager& Logos() { return *Game().GetLogoManager(); }
  // The front end's state variable (-1 when missing or not an integer).
  std::int32_t FrontEndState() {
    const Gui::GuiScriptManager::ScriptGlobals* global = TheGui().GetScriptManager().FindGlobal("fe_state");
    return global && global->param.GetType() == Gui::GYParam::kInt ? global->param.GetInt() : -1;
  }
  // The player types the front end's debug key sequence (B, R, C, A).
  void TypeTheDebugKeys() {
    for (const platform::Scancode key :
         {platform::hid::kB, platform::hid::kR, platform::hid::kC, platform::hid::kA})
      ASSERT_TRUE(run->TapKey(key));
  }
  // Starts in play and pauses into the menu.
  void PauseInPlay() {
    ASSERT_NO_FATAL_FAILURE(StartInPlay(3));
    ASSERT_EQ(QyFatalTextOf([&] { Pause(); }), "") << desktop.debugText();
  }
  ZORSaveLoadList& List(const char* name) {
    auto* list = dynamic_cast<ZORSaveLoadList*>(TheGui().FindControl(name));
    EXPECT_NE(list, nullptr) << name;
    return *list;
  }
  // The picture the menus' title shows, or null.
  const Gui::SingleTexture* TitleShown() {
    auto* title = dynamic_cast<Gui::Image*>(TheGui().FindControl(SampleInstallBuilder::kTitleImageControl));
    EXPECT_NE(title, nullptr);
    return title ? title->GetRenderRect().GetCurrentImage() : nullptr;
  }
  // The text an options page's control shows once the page has been drawn.
  std::u16string OptionsText(const char* control) {
    auto* text = dynamic_cast<Gui::Text*>(TheGui().FindControl(control));
    EXPECT_NE(text, nullptr) << control;
    if (!text || !text->GetTextRender()) return u"?";
    return std::u16string(text->GetTextRender()->GetText());
  }
  // The player opens a page of the pause menu with its button, and the
  // page's layer shows.
  void ShowThePausePage(const char* button, const char* layer, const char* page) {
    ASSERT_EQ(QyFatalTextOf([&] {
                ASSERT_TRUE(run->ClickControl(button));
                ASSERT_TRUE(WaitFor(page, [&] { return IsLayerShown(layer); }));
              }),
              "")
        << desktop.debugText();
  }
  void ShowTheOptionsPage() {
    ShowThePausePage(SampleInstallBuilder::kPauseOptions, SampleInstallBuilder::kOptionsLayer,
                     "the options page");
  }
  // The player clicks a control of the page shown.
  void Click(const char* control) { ASSERT_TRUE(run->ClickControl(control)) << control; }
  static std::string TagOf(const QyNodeBase* node) {
    const auto* scene = dynamic_cast<const QySgNode*>(node);
    const QyDefNode* definition = scene ? scene->GetDefinition() : nullptr;
    return definition && definition->GetSecondName() ? definition->GetSecondName() : "";
  }
};

TEST_F(CalvornWholeGameFrontEndTest, TheLogosPlayInTurnAndAKeySkipsTheLegalNoticeAfterItsFirstSecond) {
  ASSERT_EQ(Start(), "");
  ASSERT_EQ(QyFatalTextOf([&] { ASSERT_TRUE(run->Frames(2)); }), "") << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_LOGOS);
  // The legal notice first, the logo movies after it.
  ASSERT_GE(Logos().GetQueue().GetCount(), 2u);
  EXPECT_STREQ(Logos().GetQueue()[0].name.c_str(), SampleInstallBuilder::kLegalNotice);
  EXPECT_STREQ(Logos().GetQueue()[1].name.c_str(), SampleInstallBuilder::kLogoMovie);
  EXPECT_EQ(Logos().GetCurrentIndex(), 0);
  ASSERT_NE(Logos().GetLogosLayer(), nullptr);
  ASSERT_NE(Logos().GetFadeLayer(), nullptr);
  EXPECT_TRUE(Logos().GetLogosLayer()->IsVisible());

  // A key within the first second is not taken; the notice stays.
  ASSERT_EQ(QyFatalTextOf([&] { PressAKey(); }), "");
  EXPECT_EQ(Logos().GetCurrentIndex(), 0);
  EXPECT_GT(Logos().GetFadeLayer()->GetAlpha(), 0.0f);
  // After it, the key ends the notice; once the cover has faded out the
  // logo movie plays under it, faded in again.
  ASSERT_EQ(QyFatalTextOf([&] {
              WaitFor("the legal notice's first second", [&] { return Logos().GetItemAge() > 1.1f; });
              PressAKey();
              ASSERT_TRUE(run->Frames(12));
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(Logos().GetCurrentIndex(), 1) << desktop.debugText();
  auto* movie = dynamic_cast<Gui::Movie*>(TheGui().FindControl(SampleInstallBuilder::kLogoMovieControl));
  ASSERT_NE(movie, nullptr);
  EXPECT_TRUE(movie->IsPlayingFlag());
  EXPECT_EQ(Logos().GetFadeLayer()->GetAlpha(), 255.0f);
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_LOGOS);
}

// On a loaded machine a pass can take longer than a logo's first second: a
// key held over such passes skips the notice and, in the next pass, the
// movie the notice's fade-out started before its cover took a step. The
// logos still run on into the main menu.
TEST_F(CalvornWholeGameFrontEndTest, AKeyHeldOverPassesLongerThanASecondSkipsTheLogosIntoTheMainMenu) {
  ASSERT_EQ(Start(), "");
  constexpr std::int64_t kSlowPass = 1500000000;  // a second and a half
  ASSERT_EQ(
      QyFatalTextOf([&] {
        ASSERT_TRUE(WaitFor("the legal notice's first second", [&] { return Logos().GetItemAge() > 1.1f; }));
        run->SetKey(platform::hid::kSpace, true);
        for (int pass = 0; pass < 3; ++pass) {
          desktop.manualClock().Advance(kSlowPass - WholeGameRun::kFrameNanoseconds);
          ASSERT_TRUE(run->Frames(1));
        }
        run->SetKey(platform::hid::kSpace, false);
        ASSERT_GE(Logos().GetCurrentIndex(), 2);
        ASSERT_TRUE(
            WaitFor("the end of the logos", [&] { return Game().GetState() != ZOR_APP_STATE_LOGOS; }));
      }),
      "")
      << desktop.debugText();
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_TRUE(IsLayerShown(SampleInstallBuilder::kMainMenuLayer));
}

TEST_F(CalvornWholeGameFrontEndTest, TheLogosEndInTheMainMenuOverTheFrontEndsScene) {
  ReachTheMainMenu();
  EXPECT_TRUE(Logos().IsFinished());
  EXPECT_EQ(FrontEnd().GetMode(), ZOR_FE_MODE_MAIN);
  // The menu's opening script ran: its state and its page.
  EXPECT_EQ(FrontEndState(), 1);
  Gui::Layer* root = TheGui().FindLayer(SampleInstallBuilder::kFrontEndRootLayer);
  Gui::Layer* main = TheGui().FindLayer(SampleInstallBuilder::kMainMenuLayer);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(root->IsVisible());
  EXPECT_TRUE(main->IsVisible());
  // The workspace loaded: its area tagged as the scene's content hangs under
  // the scene's root, and the scene's window looks through its camera while
  // the set's default window stops drawing.
  ZORFrontEndScene& scene = FrontEnd().GetScene();
  EXPECT_TRUE(scene.IsLoaded());
  ASSERT_NE(scene.GetContent(), nullptr);
  EXPECT_EQ(TagOf(scene.GetContent()), "fe_scene");
  ASSERT_NE(scene.GetWindow(), nullptr);
  EXPECT_TRUE(scene.GetWindow()->GetBaseFlags() & QY_BASEFLAG_ENABLED);
  ASSERT_NE(scene.GetWindow()->GetCamera(), nullptr);
  EXPECT_EQ(TagOf(scene.GetWindow()->GetCamera()), "fe_scene_camera");
  EXPECT_TRUE(scene.GetSceneRoot()->GetBaseFlags() & QY_BASEFLAG_ENABLED);
  // More menu frames run without a fault.
  EXPECT_EQ(QyFatalTextOf([&] { ASSERT_TRUE(run->Frames(10)); }), "") << desktop.debugText();
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
}

TEST_F(CalvornWholeGameFrontEndTest,
       TheMenusSoundsComeFromTheScenesWorkspaceAndPlayThroughTheGuisSoundCallback) {
  ASSERT_NO_FATAL_FAILURE(PauseInPlay());
  ASSERT_EQ(TheGui().GetSoundCallback(), FrontEnd().GetSoundCallback());
  const ZORFrontEndSoundCallback& sounds = *FrontEnd().GetSoundCallback();
  // Every sound of the workspace was found: one instance of the credits,
  // the music and the speech test, four of each short menu sound, each of
  // its prepared wave file.
  for (std::int32_t index = 0; index < FE_NUM_SOUNDS; ++index) {
    const ZORFrontEndSoundBank& bank = sounds.GetBank(index);
    ASSERT_EQ(bank.count, index <= FE_SOUND_SPEECH_TEST ? 1 : ZORFrontEndSoundBank::kMaxInstances) << index;
    for (std::int32_t k = 0; k < bank.count; ++k) {
      auto* instance = dynamic_cast<QySgAudioNode*>(bank.instances[static_cast<std::size_t>(k)].Get());
      ASSERT_NE(instance, nullptr) << index;
      ASSERT_NE(instance->GetAudioDefinition(), nullptr);
      EXPECT_STREQ(instance->GetAudioDefinition()->GetName(), SampleInstallBuilder::kFrontEndSounds[index]);
      EXPECT_EQ(instance->GetAudioDefinition()->GetChannels(), 1u) << "the wave file was read";
    }
  }
  // A played instance leaves the state it was made in.
  auto state = [&](std::int32_t index, std::int32_t k) {
    return static_cast<const QySgAudioNode*>(
               sounds.GetBank(index).instances[static_cast<std::size_t>(k)].Get())
        ->GetState();
  };
  const std::uint32_t made = state(FE_SOUND_MENU_HOVER, 0);
  ASSERT_EQ(state(FE_SOUND_MENU_HOVER, 1), made);
  ASSERT_EQ(state(FE_SOUND_MENU_SELECT, 0), made);
  ASSERT_EQ(sounds.GetBank(FE_SOUND_MENU_HOVER).next, 0);
  // The mouse onto a button of the pause menu: the GUI's hover sound plays
  // the hover sound's first instance. A press plays the select sound; the
  // next button hovered takes the hover sound's next instance; a button
  // that names its press sound plays that sound.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(run->MoveMouseOntoControl(SampleInstallBuilder::kPauseSave));
              ASSERT_TRUE(run->Frames(2));
            }),
            "")
      << desktop.debugText();
  EXPECT_NE(state(FE_SOUND_MENU_HOVER, 0), made);
  EXPECT_EQ(state(FE_SOUND_MENU_HOVER, 1), made);
  EXPECT_EQ(state(FE_SOUND_MENU_SELECT, 0), made);
  EXPECT_EQ(sounds.GetBank(FE_SOUND_MENU_HOVER).next, 1);
  ASSERT_EQ(state(FE_SOUND_MENU_BACK, 0), made);
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(run->Click());
              ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseExtras));
              ASSERT_TRUE(run->Frames(2));
            }),
            "")
      << desktop.debugText();
  EXPECT_NE(state(FE_SOUND_MENU_SELECT, 0), made);
  EXPECT_NE(state(FE_SOUND_MENU_HOVER, 1), made);
  EXPECT_NE(state(FE_SOUND_MENU_BACK, 0), made);
  EXPECT_EQ(sounds.GetBank(FE_SOUND_MENU_HOVER).next, 2);
}

TEST_F(CalvornWholeGameFrontEndTest, TheExtrasPageListsTheLevelFilesLevelsByNameAndShowsThemInDebugMode) {
  ASSERT_NO_FATAL_FAILURE(PauseInPlay());
  // The level file's one level, under its translated name; the sections
  // without a set or leading elsewhere are left out.
  const std::vector<ZORFrontEndExtras::Level>& levels = FrontEnd().GetExtras()->GetLevels();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].displayName, SampleInstallBuilder::kExtrasLevelName);
  EXPECT_EQ(levels[0].section, SampleInstallBuilder::kSection);
  EXPECT_EQ(levels[0].chapter, SampleInstallBuilder::kChapter);
  EXPECT_EQ(levels[0].set, SampleInstallBuilder::kSet);
  auto* list = dynamic_cast<Gui::ListBox*>(TheGui().FindControl(SampleInstallBuilder::kExtrasLevelList));
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsVisible()) << "outside debug mode";
  // The page opened from the pause menu in debug mode, which the debug
  // keys switch on, shows the list with the level's row.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseExtras));
              ASSERT_TRUE(run->Frames(3));
              EXPECT_FALSE(list->IsVisible()) << "outside debug mode";
              TypeTheDebugKeys();
              ASSERT_TRUE(run->Frames(3));
            }),
            "")
      << desktop.debugText();
  EXPECT_TRUE(TheGui().FindLayer(SampleInstallBuilder::kExtrasLayer)->IsVisible());
  EXPECT_TRUE(list->IsVisible());
  ASSERT_EQ(list->GetRowCount(), 1u);
  EXPECT_EQ(list->GetRowText(0).GetText(), SampleInstallBuilder::kExtrasLevelName);
}

// The extras page's web buttons, which the sample's screen presses straight
// to the pages' slots and never shows or hides: with the hints page's
// address in the user's settings and none for the maker's page, the player
// on the extras page sees and presses the hints button, which opens its
// address, and finds no maker's button to press.
TEST_F(CalvornWholeGameFrontEndTest, AnExtrasWebButtonWithoutAnAddressIsNotShownAndOneWithAnAddressOpensIt) {
  constexpr const char* kHints = "https://example.org/hints";
  desktop.scriptedSettings().SetText(
      platform::SettingsRoot::User,
      SettingsTextWriter().Key(ZOR_SETTINGS_KEY).Text("WebHints", kHints).Text("WebMaker", "").str());
  ASSERT_NO_FATAL_FAILURE(PauseInPlay());
  ASSERT_NO_FATAL_FAILURE(ShowThePausePage(SampleInstallBuilder::kPauseExtras,
                                           SampleInstallBuilder::kExtrasLayer, "the extras page"));
  Gui::Control* hints = TheGui().FindControl(SampleInstallBuilder::kExtrasWebHints);
  Gui::Control* maker = TheGui().FindControl(SampleInstallBuilder::kExtrasWebMaker);
  ASSERT_NE(hints, nullptr);
  ASSERT_NE(maker, nullptr);
  EXPECT_TRUE(hints->IsVisible());
  EXPECT_FALSE(maker->IsVisible());
  auto& opener = static_cast<TestDesktopFiles&>(desktop.desktopFiles());
  ASSERT_EQ(QyFatalTextOf([&] {
              // The mouse over the maker's place finds no button there, and a
              // click there opens nothing.
              EXPECT_FALSE(run->MoveMouseOntoControl(SampleInstallBuilder::kExtrasWebMaker));
              ASSERT_TRUE(run->Click());
              EXPECT_TRUE(opener.opened().empty());
              ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kExtrasWebHints));
              ASSERT_TRUE(WaitFor("the hints page opened", [&] { return !opener.opened().empty(); }));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(opener.opened(), std::vector<std::string>{kHints});
}

TEST_F(CalvornWholeGameFrontEndTest, NewGameStartsTheSamplesChapterHalfASecondLaterAndHidesTheFrontEnd) {
  ReachTheMainMenu();
  // Clicked, and clicked again in the countdown: one start.
  ASSERT_EQ(QyFatalTextOf([&] {
              ClickNewGame();
              ASSERT_TRUE(run->Click());
              ASSERT_TRUE(run->Frames(3));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(QyFatalTextOf([&] {
              WaitFor("the game in play", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; });
              ASSERT_TRUE(run->Frames(10));
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME) << desktop.debugText();
  EXPECT_EQ(FrontEnd().GetMode(), ZOR_FE_MODE_GAME);
  EXPECT_EQ(Game().GetLogic()->GetZORCore()->GetSetName(), SampleInstallBuilder::kSet);
  // The player stands at its tag in the set; the menus and their scene are
  // gone.
  const XQObject* player = Game().GetPlayerObject();
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->GetLocalTransform().pos.x, SampleInstallBuilder::kPlaced[0].at[0]);
  EXPECT_FLOAT_EQ(player->GetLocalTransform().pos.z, SampleInstallBuilder::kPlaced[0].at[2]);
  EXPECT_FALSE(TheGui().FindLayer(SampleInstallBuilder::kFrontEndRootLayer)->IsVisible());
  EXPECT_FALSE(FrontEnd().GetScene().IsLoaded());
  EXPECT_FALSE(FrontEnd().GetScene().GetWindow()->GetBaseFlags() & QY_BASEFLAG_ENABLED);
}

TEST_F(CalvornWholeGameFrontEndTest, AGameSavedFromThePauseMenuIsListedAndLoadsBack) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  StartInPlay(5);
  if (HasFatalFailure()) return;
  // Nothing saved yet: the save list holds only its new-save row.
  EXPECT_EQ(List(SampleInstallBuilder::kLoadListControl).GetRows().GetCount(), 0u);
  EXPECT_EQ(List(SampleInstallBuilder::kSaveListControl).GetRows().GetCount(), 1u);
  XQObject* player = Game().GetPlayerObject();
  ASSERT_NE(player, nullptr);
  const XQVector3 saved = player->GetLocalTransform().pos;

  // Saved as a new game from the pause menu: its save page, the list's
  // first row.
  ASSERT_EQ(QyFatalTextOf([&] {
              Pause();
              ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl);
              ASSERT_TRUE(run->Frames(2));
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(FrontEnd().GetLoadSave()->GetSaves().size(), 1u) << desktop.debugText();
  ZORSaveLoadList& load = List(SampleInstallBuilder::kLoadListControl);
  ASSERT_EQ(load.GetRows().GetCount(), 1u);
  // The row shows the frame captured for the save: a picture of the
  // thumbnail's size, its own.
  const ZORFrontEndLoadSave::SaveEntry& save = FrontEnd().GetLoadSave()->GetSaves()[0];
  ASSERT_NE(save.thumbnail, nullptr) << "the slot's picture was read back";
  EXPECT_EQ(save.thumbnail->GetWidth(), static_cast<std::int32_t>(QySgThumbnail::kSize));
  EXPECT_EQ(save.thumbnail->GetHeight(), static_cast<std::int32_t>(QySgThumbnail::kSize));
  const ZORSaveLoadEntry& row = *load.GetRows()[0];
  EXPECT_TRUE(row.ownsThumbnailTexture);
  auto* picture = dynamic_cast<Gui::SingleTexture*>(row.thumbnailTexture);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetTexture(), save.thumbnail.get());
  EXPECT_EQ(List(SampleInstallBuilder::kSaveListControl).GetRows().GetCount(), 2u);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(documents.Path()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);

  // Back in play, the player walks across the floor; then the saved game
  // chosen on the load page restores its place half a second later, back in
  // play.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseResume));
              WaitFor("the game in play", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; });
              WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
              MouseToPixel(kOnTheFloor);
              ASSERT_TRUE(run->Click());
              ASSERT_TRUE(run->Frames(150));
            }),
            "")
      << desktop.debugText();
  const XQVector3 walked = Game().GetPlayerObject()->GetLocalTransform().pos;
  ASSERT_GT(std::hypot(walked.x - saved.x, walked.z - saved.z), 1.0f) << "the player walked";
  bool playing = false;
  ASSERT_EQ(QyFatalTextOf([&] {
              Pause();
              ChooseFirstRow(SampleInstallBuilder::kPauseLoad, SampleInstallBuilder::kLoadListControl);
              ASSERT_TRUE(run->Frames(3));
              EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
              FramesUntil([&] { return playing = Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 30);
              ASSERT_TRUE(run->Frames(2));
            }),
            "")
      << desktop.debugText();
  EXPECT_TRUE(playing);
  player = Game().GetPlayerObject();
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->GetLocalTransform().pos.x, saved.x);
  EXPECT_FLOAT_EQ(player->GetLocalTransform().pos.z, saved.z);
}

TEST_F(CalvornWholeGameFrontEndTest, ADisplayModeChosenOnTheOptionsPageIsAppliedThroughADeviceReset) {
  ASSERT_NO_FATAL_FAILURE(PauseInPlay());
  ZORFrontEndGfx& gfx = *FrontEnd().GetGfx();
  QyWindowManager& windows = *QyWindowManager::Find();
  // The page offers the screen's modes of at least 800 x 600; the one
  // chosen is one the window does not have.
  const std::vector<std::uint32_t>& modes = gfx.GetModeList();
  ASSERT_GE(modes.size(), 2u);
  std::int32_t chosen = -1;
  for (std::size_t i = 0; i < modes.size() && chosen < 0; ++i) {
    if (windows.GetDisplayModes()[modes[i]].m_uiWidth != windows.GetBackBufferWidth())
      chosen = static_cast<std::int32_t>(i);
  }
  ASSERT_GE(chosen, 0);
  const QyDisplayModeRecord mode = windows.GetDisplayModes()[modes[static_cast<std::size_t>(chosen)]];
  ShowTheOptionsPage();
  desktop.recordingGpu().ClearCalls();
  ASSERT_EQ(QyFatalTextOf([&] {
              DragSlider(SampleInstallBuilder::kOptionsModeSlider, chosen);
              Click(SampleInstallBuilder::kOptionsApply);
              ASSERT_TRUE(run->Frames(3));
            }),
            "")
      << desktop.debugText();
  bool reset = false;
  for (const std::string& call : desktop.recordingGpu().calls())
    reset = reset || call.rfind("Reset(", 0) == 0;
  EXPECT_TRUE(reset);
  EXPECT_EQ(windows.GetBackBufferWidth(), mode.m_uiWidth);
  EXPECT_EQ(windows.GetBackBufferHeight(), mode.m_uiHeight);
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  // The mode is stored and the options page shows it.
  ZORRegistryKey key;
  ASSERT_TRUE(OpenVideoKeyForRead(key));
  EXPECT_EQ(ReadRegistryDword(key.get(), "width"), static_cast<std::int32_t>(mode.m_uiWidth));
  EXPECT_EQ(ReadRegistryDword(key.get(), "height"), static_cast<std::int32_t>(mode.m_uiHeight));
  ShowTheOptionsPage();
  const std::string shown = std::to_string(mode.m_uiWidth) + "x" + std::to_string(mode.m_uiHeight) + "x" +
                            std::to_string(mode.m_uiBitsPerPixel);
  EXPECT_EQ(OptionsText(SampleInstallBuilder::kOptionsResolution),
            std::u16string(shown.begin(), shown.end()));
}

TEST_F(CalvornWholeGameFrontEndTest, OverAWorkingAmbientConnectionTheOptionsSwitchStartsOnAndApplyCarriesIt) {
  desktop.scriptedAmbientRuntime().ScriptReady();
  ASSERT_NO_FATAL_FAILURE(PauseInPlay());
  ZORFrontEndGfx& gfx = *FrontEnd().GetGfx();
  QyAmBXLiteManager& ambient = *QyAmBXLiteManager::Find();
  // The scene root's connection opened: the page shows the output on.
  EXPECT_TRUE(gfx.GetAmbxChoice());
  EXPECT_EQ(ambient.IsEnabled(), 1u);
  const auto* menus = dynamic_cast<const QySgAmBXLiteScriptNode*>(ambient.FindSgByName("ambxFEScene").Get());
  ASSERT_NE(menus, nullptr);

  // Off, applied: the output stops.
  ShowTheOptionsPage();
  ASSERT_EQ(QyFatalTextOf([&] {
              Click(SampleInstallBuilder::kOptionsAmbx);
              ASSERT_TRUE(run->Frames(1));
              EXPECT_EQ(ambient.IsEnabled(), 1u) << "not before Apply";
              Click(SampleInstallBuilder::kOptionsApply);
              ASSERT_TRUE(run->Frames(3));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(ambient.IsEnabled(), 0u);
  EXPECT_FALSE(gfx.GetAmbxChoice());
  // On again: the output and the menus' ambient script start.
  ASSERT_EQ(QyFatalTextOf([&] {
              Click(SampleInstallBuilder::kOptionsAmbx);
              Click(SampleInstallBuilder::kOptionsApply);
              ASSERT_TRUE(run->Frames(3));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(ambient.IsEnabled(), 1u);
  EXPECT_EQ(menus->IsPlaying(), 1u);
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
}

TEST_F(CalvornWholeGameFrontEndTest,
       ALanguageAndSubtitlesChosenOnTheTextPageApplyToTheTitleTextsAndStoredSettings) {
  ASSERT_NO_FATAL_FAILURE(PauseInPlay());
  const bool subtitles = Game().GetLogic()->AreSubtitlesEnabled();
  ASSERT_NE(TitleShown(), nullptr);
  EXPECT_STREQ(TitleShown()->GetName(), SampleInstallBuilder::kTitleImages[0]);
  // The sample's second language and the subtitles switched, then applied
  // on the page.
  constexpr std::int32_t kSpanish = SampleInstallBuilder::kSecondLanguage;
  ShowTheOptionsPage();
  ASSERT_EQ(QyFatalTextOf([&] {
              DragSlider(SampleInstallBuilder::kOptionsLanguageSlider, kSpanish);
              Click(SampleInstallBuilder::kOptionsSubtitles);
              EXPECT_EQ(XQPlatform::FindPlatform()->GetLanguage(), 0);  // not before "Apply"
              Click(SampleInstallBuilder::kOptionsApply);
              ASSERT_TRUE(run->Frames(3));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(XQPlatform::FindPlatform()->GetLanguage(), kSpanish);
  ASSERT_NE(QyJovApp::Find(), nullptr);
  EXPECT_EQ(QyJovApp::Find()->GetWindow()->Title(), platform::Utf16::ToUtf8(XQBakedMsgs(0, kSpanish)));
  EXPECT_EQ(Game().GetLogic()->AreSubtitlesEnabled(), !subtitles);
  EXPECT_EQ(ReadLanguageSetting(), kSpanish);
  ZORRegistryKey key;
  ASSERT_TRUE(OpenVideoKeyForRead(key));
  EXPECT_EQ(ReadRegistryDword(key.get(), "subtitles"), subtitles ? 0 : 1);
  // The texts were read again in the language.
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_NEW_GAME")),
            SampleInstallBuilder::kNewGameInSecondLanguage);
  // The menus' title shows the language's picture, read from its file; the
  // options page names the language.
  const Gui::SingleTexture* title = TitleShown();
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetName(), SampleInstallBuilder::kTitleImages[kSpanish]);
  ASSERT_NE(title->GetTexture(), nullptr);
  EXPECT_EQ(title->GetTexture()->GetWidth(), SampleInstallBuilder::TitleImageWidth(kSpanish));
  // The loading screen, laid out again for the language, shows it too.
  ASSERT_NE(Game().GetLoadingScreen(), nullptr);
  const ZORLoadingThread::QuadGroup& loadingTitle =
      Game().GetLoadingScreen()->GetGroup(ZORLoadingThread::GROUP_TITLE);
  EXPECT_EQ(loadingTitle.texture, title->GetTexture());
  EXPECT_EQ(loadingTitle.triangleCount, 2u);
  ShowTheOptionsPage();
  EXPECT_EQ(OptionsText(SampleInstallBuilder::kOptionsLanguage), std::u16string(XQBakedMsgs(4, kSpanish)));
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  // Quit to the main menu: its entry shows the text in the language.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseQuitToMain));
              ASSERT_TRUE(run->Frames(10));
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(FrontEnd().GetMode(), ZOR_FE_MODE_MAIN);
  auto* entry = dynamic_cast<Gui::Text*>(TheGui().FindControl(SampleInstallBuilder::kMainMenuNewGame));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->GetTextRender(), nullptr);
  EXPECT_EQ(entry->GetTextRender()->GetText(), SampleInstallBuilder::kNewGameInSecondLanguage);
}

}  // namespace
