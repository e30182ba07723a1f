// A game ended while the chapter's script plays a movie, on the sample
// installation: the player quits to the main menu from the pause menu, and
// the movie and its covering layer go with the game at once.

#include <gtest/gtest.h>

#include <string>

#include "game/app/ZORApplicationPC.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORLogoManager.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Movie.h"
#include "tests/support/AviBuilder.h"
#include "tests/support/RowParams.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"

namespace {

class CalvornWholeGameRestartTest : public WholeGameTest {
 protected:
  Gui::Movie& MovieControl() {
    auto* movie = dynamic_cast<Gui::Movie*>(TheGui().FindControl(SampleInstallBuilder::kLogoMovieControl));
    EXPECT_NE(movie, nullptr);
    return *movie;
  }
};

TEST_F(CalvornWholeGameRestartTest, QuittingToTheMainMenuStopsTheScriptsMovieAndTakesItsLayerDown) {
  // The menus, and a movie long enough to play on through the test.
  sample.AddFrontEnd();
  AviBuilder movie;
  movie.width = 16;
  movie.height = 16;
  movie.frames = 100;
  movie.framesPerSecond = 1;
  sample.AddDataFile(std::string(SampleInstallBuilder::kGuiFolder) + "intro.avi", movie.Build());
  ASSERT_EQ(StartWithRows({{88, {RowText("intro")}}}, 10), "") << desktop.debugText();

  // The script plays the movie: the movie control holds it and the covering
  // layer fades in over the set.
  ASSERT_EQ(NextRow(), 1);
  ZORLogoManager& movies = *Game().GetLogoManager();
  Gui::Layer* cover = TheGui().FindLayer(SampleInstallBuilder::kLogoFadeLayer);
  ASSERT_NE(cover, nullptr);
  ASSERT_EQ(QyFatalTextOf([&] { FramesUntil([&] { return cover->GetAlpha() >= 255.0f; }, 60); }), "")
      << desktop.debugText();
  ASSERT_NE(MovieControl().GetMovie(), nullptr);
  ASSERT_TRUE(cover->IsVisible());
  ASSERT_FALSE(movies.IsFinished());

  // The player switches away and back (the pause menu opens) and quits to
  // the main menu.
  ASSERT_EQ(QyFatalTextOf([&] { Pause(); }), "") << desktop.debugText();
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);
  ASSERT_NE(MovieControl().GetMovie(), nullptr) << "the pause holds the movie, it does not end it";
  ASSERT_EQ(QyFatalTextOf([&] { ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseQuitToMain)); }),
            "")
      << desktop.debugText();
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_MAIN);

  // In the pass of the click: the movie is stopped, its layer is down and
  // nothing is left queued.
  EXPECT_EQ(MovieControl().GetMovie(), nullptr);
  EXPECT_FALSE(cover->IsVisible());
  EXPECT_TRUE(movies.IsFinished());
  EXPECT_EQ(movies.GetQueue().GetCount(), 0u);
  // It stays so while the main menu shows.
  ASSERT_EQ(QyFatalTextOf([&] { Frames(30); }), "") << desktop.debugText();
  EXPECT_EQ(MovieControl().GetMovie(), nullptr);
  EXPECT_FALSE(cover->IsVisible());
  EXPECT_FLOAT_EQ(cover->GetAlpha(), 0.0f);
}

}  // namespace
