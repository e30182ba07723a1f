// The loading screen between the main menu and the set on the sample
// installation: the player starts a new game from the main menu, and the
// screen writes the translated "loading" word in the front end's font.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "game/app/ZORApplication.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLoadingThread.h"
#include "game/frontend/ZORLogoManager.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/SingleTexture.h"
#include "platform/HidUsages.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"

namespace {

class CalvornWholeGameLoadingTest : public WholeGameTest {
 protected:
  // The device's indexed draws since the last clearing of its calls that
  // span `vertices` vertices and draw `triangles` triangles.
  std::size_t CountDraws(std::size_t vertices, std::size_t triangles) {
    std::size_t count = 0;
    for (const std::string& call : desktop.recordingGpu().calls()) {
      unsigned type = 0;
      int base = 0;
      unsigned first = 0;
      unsigned spanned = 0;
      unsigned start = 0;
      unsigned drawn = 0;
      if (std::sscanf(call.c_str(), "DrawIndexedPrimitive(%u,%d,%u,%u,%u,%u)", &type, &base, &first, &spanned,
                      &start, &drawn) == 6 &&
          spanned == vertices && drawn == triangles) {
        ++count;
      }
    }
    return count;
  }
};

TEST_F(CalvornWholeGameLoadingTest, TheLoadingScreenBeforeTheSetWritesTheTranslatedLoadingWord) {
  sample.AddFrontEnd();
  // Started without a place to start at: the legal notice, skipped by a key
  // once it may be, and the logo movie playing out into the main menu.
  ASSERT_EQ(QyFatalTextOf([&] {
              StartSample("-audio=off -window");
              ASSERT_TRUE(WaitFor("the legal notice's first second",
                                  [&] { return Game().GetLogoManager()->GetItemAge() > 1.1f; }));
              ASSERT_TRUE(run->TapKey(platform::hid::kSpace));
              ASSERT_TRUE(
                  WaitFor("the end of the logos", [&] { return Game().GetState() != ZOR_APP_STATE_LOGOS; }));
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ZORLoadingThread& loading = *Game().GetLoadingScreen();
  ASSERT_FALSE(loading.IsShown());

  // The player starts a new game; the loading screen fades in over the menus.
  desktop.recordingGpu().ClearCalls();
  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kMainMenuNewGame));
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(WaitFor("the loading screen",
                                  [&] { return loading.IsShown() && loading.GetFade() > 0.0f; }));
            }),
            "")
      << desktop.debugText();
  ASSERT_TRUE(loading.IsShown());

  // Its text is the translated word, a quad per character in the screen
  // file's font.
  const char16_t* translated = ZORApplication::GetTranslatedText("S_LOADING");
  ASSERT_NE(translated, nullptr);
  const std::u16string word = translated;
  ASSERT_EQ(word, u"Loading");
  EXPECT_EQ(loading.GetCharacterCount(), word.size());
  const ZORLoadingThread::QuadGroup& text = loading.GetGroup(ZORLoadingThread::GROUP_TEXT);
  EXPECT_EQ(text.triangleCount, 2 * word.size());
  const Gui::GuiFont* font = TheGui().GetDataManager().GetDefaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetName(), SampleInstallBuilder::kGuiFont);
  ASSERT_NE(font->GetPage(0), nullptr);
  EXPECT_EQ(text.texture, font->GetPage(0)->GetTexture());

  // The word's quads are drawn (its characters then fade in one by one for
  // as long as the screen stays up): a draw of two triangles a character
  // from the layout's vertices, on the main thread while the screen fades in
  // over the menus, and on the loading thread while the set loads.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(WaitFor("the game in play", [&] {
                return Game().GetState() == ZOR_APP_STATE_IN_GAME && !loading.IsShown();
              }));
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  const std::size_t wordDraws = CountDraws(4 * word.size() + 8, 2 * word.size());
  EXPECT_GE(wordDraws, 1u);
}

}  // namespace
