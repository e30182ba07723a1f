#include "tests/support/WholeGamePlayer.h"

#include <gtest/gtest.h>

#include "game/app/ZORApplicationPC.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORSaveLoadList.h"
#include "game/interface/ZORInteractionMenu.h"
#include "gui/Gui.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/WholeGameRun.h"

ZORApplicationPC& WholeGamePlayer::Game() {
  return m_run.Game();
}

int WholeGamePlayer::FramesUntil(const std::function<bool()>& done, int limit) {
  int count = 0;
  while (count < limit && !done()) {
    if (!m_run.Frames(1)) break;
    ++count;
  }
  return count;
}

void WholeGamePlayer::MouseToPixel(platform::Point at) {
  m_run.MoveMouseToPixel(at.x, at.y);
  ASSERT_TRUE(m_run.Frames(1));
}

void WholeGamePlayer::RightClickTheHotSpot() {
  FramesUntil([&] { return Game().GetInputLockCountdown() == 0.0f; }, 120);
  ASSERT_EQ(Game().GetInputLockCountdown(), 0.0f);
  ASSERT_NO_FATAL_FAILURE(MouseToPixel(kOverTheCrate));
  ASSERT_TRUE(m_run.Frames(1));
  ASSERT_TRUE(m_run.Click(1));
  ASSERT_TRUE(m_run.Frames(1));
}

void WholeGamePlayer::ClickActionMenuRow(std::uint32_t index) {
  auto* menu = dynamic_cast<Gui::ZORInteractionMenu*>(
      Game().GetGui()->FindControl(SampleInstallBuilder::kInteractMenuControl));
  ASSERT_NE(menu, nullptr);
  ASSERT_LT(index, menu->GetCount());
  const Gui::RenderRect& icon = menu->GetIconRect(index);
  const Gui::Vector2 corner = menu->GetAbsolutePosition();
  ASSERT_TRUE(
      m_run.MoveMouseOntoControl(*menu, static_cast<float>(icon.GetX() - corner.x) + icon.GetWidth() * 0.5f,
                                 static_cast<float>(icon.GetY() - corner.y) + icon.GetHeight() * 0.5f));
  ASSERT_EQ(menu->GetHovered(), index);
  ASSERT_TRUE(m_run.Click(0));
}

void WholeGamePlayer::Pause() {
  ASSERT_TRUE(m_run.SwitchAwayAndBack());
  FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_FRONT_END; }, 30);
  ASSERT_TRUE(m_run.Frames(2));
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);
}

void WholeGamePlayer::ChooseFirstRow(const char* button, const char* list) {
  ASSERT_TRUE(m_run.ClickControl(button)) << button;
  ASSERT_TRUE(m_run.Frames(10));  // the page fades in
  auto* rows = dynamic_cast<ZORSaveLoadList*>(Game().GetGui()->FindControl(list));
  ASSERT_NE(rows, nullptr) << list;
  ASSERT_TRUE(m_run.MoveMouseOntoControl(list, rows->GetSize().x / 2, rows->GetRowHeight() / 2)) << list;
  ASSERT_TRUE(m_run.Click());
}

void WholeGamePlayer::SaveFromThePauseMenu() {
  ASSERT_NO_FATAL_FAILURE(Pause());
  ASSERT_NO_FATAL_FAILURE(
      ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl));
  ASSERT_TRUE(m_run.Frames(2));
  ASSERT_TRUE(m_run.ClickControl(SampleInstallBuilder::kPauseResume));
  FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 30);
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
}

void WholeGamePlayer::LoadFromThePauseMenu() {
  ASSERT_NO_FATAL_FAILURE(Pause());
  ASSERT_NO_FATAL_FAILURE(
      ChooseFirstRow(SampleInstallBuilder::kPauseLoad, SampleInstallBuilder::kLoadListControl));
  FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 30);
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
}
