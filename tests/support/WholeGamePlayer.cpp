/*
 * Plays the user's part in a whole-game run: each step sets the mouse or the window's focus
 * through the run, lets passes go by so that the game takes it in, and polls the game's own state
 * until the result shows. `WaitFor` is the base of the longer steps and reports a nonfatal
 * failure, which callers turn into an early return with `ASSERT_TRUE`. An `ASSERT_` leaves only
 * the function it stands in, so steps built of other steps wrap them in `ASSERT_NO_FATAL_FAILURE`.
 * The save and load steps both start in play, since they pause the game themselves.
 */
#include "tests/support/WholeGamePlayer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLoadingThread.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORSaveLoadList.h"
#include "game/interface/ZORInteractionMenu.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/objectmanager/XQObject.h"

ZORApplicationPC& WholeGamePlayer::Game() {
  return m_run.Game();
}

// `done` is asked before each frame, so a state that already holds gives 0. It is not asked again
// after the last frame: with a limit of 5, a result of 5 can mean either outcome, and a run that
// ends also gives a short count.
int WholeGamePlayer::FramesUntil(const std::function<bool()>& done, int limit) {
  int count = 0;
  while (count < limit && !done()) {
    if (!m_run.Frames(1)) break;
    ++count;
  }
  return count;
}

bool WholeGamePlayer::WaitFor(const char* what, const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
  int frames = 0;
  while (!done()) {
    // Both limits must be used up: 600 frames in 5 s wait on to the minute, and a minute with 200
    // frames waits on to 600.
    if (frames >= kWaitFrames && std::chrono::steady_clock::now() >= limit) {
      ADD_FAILURE() << "waited " << kWaitLimit.count() << " s and " << frames << " frames for " << what;
      return false;
    }
    if (!m_run.Frames(1)) {
      // The pass that ended the run may also have brought the state about, so it is asked once
      // more.
      if (done()) return true;
      ADD_FAILURE() << "the run ended after " << frames << " frames while waiting for " << what;
      return false;
    }
    ++frames;
  }
  return true;
}

bool WholeGamePlayer::IsTheSetShown() {
  ZORApplicationPC& game = Game();
  if (game.GetState() != ZOR_APP_STATE_IN_GAME) return false;
  ZORLogic* logic = game.GetLogic();
  const XQLogicCore* core = logic ? logic->GetCore() : nullptr;
  // A null `logic` leaves `core` null, so the checks before it keep the last call from a null
  // pointer.
  if (!core || !core->IsReady() || logic->IsFadeInRequested()) return false;
  if (game.GetLoadingScreen()->IsShown() || game.GetInputLockCountdown() != 0.0f) return false;
  const Gui::Layer* fade = game.GetFadeLayer();
  // A game without a fade layer counts as at rest.
  return !fade || fade->GetAlpha() == fade->GetTargetAlpha();
}

void WholeGamePlayer::DrawTheLastUpdate() {
  ASSERT_TRUE(m_run.Frames(1));
}

void WholeGamePlayer::WaitUntilTheSetIsShown() {
  ASSERT_TRUE(
      WaitFor("the set to be shown (in play, loaded, the loading screen gone, the fade at rest, "
              "input taken)",
              [&] { return IsTheSetShown(); }));
  ASSERT_NO_FATAL_FAILURE(DrawTheLastUpdate());
}

bool WholeGamePlayer::IsLayerShown(const char* name) {
  const Gui::Layer* layer = Game().GetGui()->FindLayer(name);
  // A layer faded out to 0 is at its target too, so the effective alpha must also be above 0.
  return layer && layer->IsVisible() && layer->GetAlpha() == layer->GetTargetAlpha() &&
         layer->GetEffectiveAlpha() > 0.0f;
}

void WholeGamePlayer::WaitUntilTheHeroStands() {
  XQVector3 last;
  // -1 marks that no place has been seen yet, which keeps `last` from being read before it is set.
  int still = -1;
  WaitFor("the hero to stand", [&] {
    const XQObject* hero = Game().FindPlayerObject();
    if (!hero) return false;
    const XQVector3 at = hero->GetLocalTransform().pos;
    // The first sight gives 0 and each unchanged place adds one, so 10 takes eleven equal
    // readings; any movement starts again at 0.
    still = still >= 0 && at.x == last.x && at.y == last.y && at.z == last.z ? still + 1 : 0;
    last = at;
    return still >= 10;
  });
}

void WholeGamePlayer::MouseToPixel(platform::Point at) {
  m_run.MoveMouseToPixel(at.x, at.y);
  ASSERT_TRUE(m_run.Frames(1));
}

void WholeGamePlayer::RightClickTheHotSpot() {
  ASSERT_TRUE(WaitFor("the game to take the mouse", [&] { return Game().GetInputLockCountdown() == 0.0f; }));
  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOverTheCrate));
  ASSERT_TRUE(m_run.Frames(1));
  ASSERT_TRUE(m_run.Click(1));
  ASSERT_TRUE(m_run.Frames(1));
}

// The cast gives null for a control of another type as well.
Gui::ZORInteractionMenu* WholeGamePlayer::ActionMenu() {
  return dynamic_cast<Gui::ZORInteractionMenu*>(
      Game().GetGui()->FindControl(SampleInstallBuilder::kInteractMenuControl));
}

void WholeGamePlayer::ClickActionMenuRow(std::uint32_t index) {
  Gui::ZORInteractionMenu* menu = ActionMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_LT(index, menu->GetCount());
  const Gui::RenderRect& icon = menu->GetIconRect(index);
  const Gui::Vector2 corner = menu->GetAbsolutePosition();
  // The icon's rectangle is absolute, while the run wants an offset from the control's corner:
  // corner 100, icon at 140 and 32 wide give 40 + 16 = 56.
  ASSERT_TRUE(
      m_run.MoveMouseOntoControl(*menu, static_cast<float>(icon.GetX() - corner.x) + icon.GetWidth() * 0.5f,
                                 static_cast<float>(icon.GetY() - corner.y) + icon.GetHeight() * 0.5f));
  // The move only proves that the menu is hovered; the click acts on a row, so the row is checked
  // first.
  ASSERT_EQ(menu->GetHovered(), index);
  ASSERT_TRUE(m_run.Click(0));
}

void WholeGamePlayer::Pause() {
  ASSERT_TRUE(m_run.SwitchAwayAndBack());
  ASSERT_TRUE(WaitFor("the pause menu", [&] {
    return Game().GetState() == ZOR_APP_STATE_FRONT_END &&
           Game().GetFrontEndManager()->GetMode() == ZOR_FE_MODE_PAUSE &&
           IsLayerShown(SampleInstallBuilder::kPauseLayer);
  }));
  ASSERT_NO_FATAL_FAILURE(DrawTheLastUpdate());
  // The extra frame could have moved the game on, so the state is checked again.
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);
}

void WholeGamePlayer::ChooseFirstRow(const char* button, const char* list) {
  ASSERT_TRUE(m_run.ClickControl(button)) << button;
  // The sample names each list's page after the list.
  const std::string page = std::string(list) + "_Layer";
  ASSERT_TRUE(WaitFor(page.c_str(), [&] { return IsLayerShown(page.c_str()); }));
  auto* rows = dynamic_cast<ZORSaveLoadList*>(Game().GetGui()->FindControl(list));
  ASSERT_NE(rows, nullptr) << list;
  // Half a row's height from the list's top falls in the first row: rows 20 high give y = 10.
  ASSERT_TRUE(m_run.MoveMouseOntoControl(list, rows->GetSize().x / 2, rows->GetRowHeight() / 2)) << list;
  ASSERT_TRUE(m_run.Click());
}

void WholeGamePlayer::SaveFromThePauseMenu() {
  ASSERT_NO_FATAL_FAILURE(Pause());
  // Counted before the save, because a longer list is the sign that a new one was made.
  const std::size_t saves = Game().GetFrontEndManager()->GetLoadSave()->GetSaves().size();
  ASSERT_NO_FATAL_FAILURE(
      ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl));
  // The pause layer must be back as well, as the resume button is clicked next.
  ASSERT_TRUE(WaitFor("the save", [&] {
    return Game().GetFrontEndManager()->GetLoadSave()->GetSaves().size() > saves &&
           IsLayerShown(SampleInstallBuilder::kPauseLayer);
  }));
  ASSERT_TRUE(m_run.ClickControl(SampleInstallBuilder::kPauseResume));
  ASSERT_TRUE(WaitFor("the game again", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }));
}

void WholeGamePlayer::LoadFromThePauseMenu() {
  ASSERT_NO_FATAL_FAILURE(Pause());
  ASSERT_NO_FATAL_FAILURE(
      ChooseFirstRow(SampleInstallBuilder::kPauseLoad, SampleInstallBuilder::kLoadListControl));
  // Only the state is awaited here; a caller that needs the picture follows with
  // `WaitUntilTheSetIsShown`.
  ASSERT_TRUE(WaitFor("the game again", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }));
}
