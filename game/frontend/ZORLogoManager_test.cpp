#include "game/frontend/ZORLogoManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gui/EventManager.h"
#include "gui/Layer.h"
#include "gui/Slot.h"
#include "tests/support/InterfaceGui.h"

namespace {

using Commands = std::vector<std::int32_t>;

// The screen's movie control: it records the commands it gets, cannot play
// the movies named unplayable (the name comes back empty) and answers the
// query with its frame and frame count.
class MovieControl final : public Gui::Slot<Gui::MessageMovie> {
 public:
  explicit MovieControl(Gui::EventManager* events) { Register(events, "Test", "ChangeMovie"); }
  void Invoke(Gui::MessageMovie& message) override {
    commands.push_back(message.command);
    if (message.command == ZORLogoManager::MOVIE_PLAY) {
      played.emplace_back(message.name.c_str());
      if (unplayable.count(message.name.c_str())) message.name.Assign("");
    }
    if (message.command == ZORLogoManager::MOVIE_QUERY && answers) {
      message.frame = 12;
      message.frameCount = 40;
    }
  }
  int Count(std::int32_t command) const {
    int count = 0;
    for (std::int32_t c : commands) count += c == command ? 1 : 0;
    return count;
  }

  Commands commands;
  std::vector<std::string> played;
  std::set<std::string> unplayable;
  bool answers = true;
};

// The player's skip input is the test's.
class TestLogoManager final : public ZORLogoManager {
 public:
  using ZORLogoManager::ZORLogoManager;
  bool skip = false;

 protected:
  bool IsSkipRequested() const override { return skip; }
};

class ZORLogoManagerTest : public ::testing::Test {
 protected:
  ZORLogoManagerTest() : logos(&gui.Root()), control(&gui.Root().GetEventManager()) {
    gui.Root().AttachLoadedLayers();  // the fades run with the GUI's frames
    gui.Root().GetEventManager().ConnectSignal("LOGOS", "ChangeVideo", "Test", "ChangeMovie");
  }
  // Frames of `step` seconds for the manager and the GUI's fades.
  void Run(float seconds, float step = 0.125f) {
    for (float t = 0.0f; t < seconds; t += step) {
      logos.Update(step);
      gui.Root().Update(step);
    }
  }
  Gui::Layer& Fade() { return *gui.Layer("LOG_LAYER"); }

  InterfaceGui gui{{"FEL_Logos_Layer", "LOG_LAYER"}};
  TestLogoManager logos;
  MovieControl control;
};

TEST_F(ZORLogoManagerTest, ASkipCountsAfterTheFirstSecondOfASkippableItemOnly) {
  struct Case {
    const char* name;
    bool skippable;
    float wait;  // seconds before the skip
    bool skipped;
  };
  const Case cases[] = {
      {"in the first second", true, 0.875f, false},
      {"after the first second", true, 1.125f, true},
      {"not skippable", false, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logos.ClearVideos();
    logos.AddVideo("mov_a", 0.0f, c.skippable);
    logos.AddVideo("mov_b", 0.0f, true);
    logos.Start();
    logos.skip = false;
    Run(c.wait);
    logos.skip = true;
    logos.Update(0.0f);
    logos.skip = false;
    EXPECT_EQ(logos.GetCurrentIndex(), c.skipped ? 1 : 0);
    EXPECT_EQ(Fade().GetTargetAlpha(), c.skipped ? 0.0f : 255.0f);
  }
}

TEST_F(ZORLogoManagerTest, UnplayableMoviesArePassedOverAndTheManagerFinishesASecondLater) {
  control.unplayable = {"mov_a", "mov_b", "mov_c"};
  for (const char* name : {"mov_a", "mov_b", "mov_c"}) logos.AddVideo(name, 0.0f, true);
  logos.Start();
  EXPECT_EQ(control.played, (std::vector<std::string>{"mov_a", "mov_b", "mov_c"}));
  EXPECT_EQ(logos.GetCurrentIndex(), 3);
  Run(1.0f);
  EXPECT_FALSE(logos.IsFinished());
  logos.Update(0.125f);
  EXPECT_TRUE(logos.IsFinished());
  EXPECT_EQ(control.Count(ZORLogoManager::MOVIE_STOP), 1);
}

TEST_F(ZORLogoManagerTest, AStillEndsOnItsDurationAndTheNextItemFollowsTheFade) {
  control.unplayable = {"legal_e"};  // a still has no movie, but a duration
  logos.AddVideo("legal_e", 2.0f, true);
  logos.AddVideo("mov_a", 0.0f, true);
  logos.Start();
  EXPECT_EQ(logos.GetCurrentIndex(), 0);
  Run(2.0f);
  EXPECT_EQ(logos.GetCurrentIndex(), 0);
  logos.Update(0.125f);
  EXPECT_EQ(logos.GetCurrentIndex(), 1);
  EXPECT_EQ(control.played, std::vector<std::string>{"legal_e"});
  // The screen files start the next item once the layer faded out.
  Gui::MessageEmpty message;
  Gui::AsSlot<Gui::MessageEmpty>(gui.Root().GetEventManager().FindSlot("LOGOS", "NextLogo"))->Invoke(message);
  EXPECT_EQ(control.played, (std::vector<std::string>{"legal_e", "mov_a"}));
  // A movie without a duration ends when the screen says so.
  Gui::AsSlot<Gui::MessageEmpty>(gui.Root().GetEventManager().FindSlot("LOGOS", "StartMoveNextLogo"))
      ->Invoke(message);
  EXPECT_EQ(logos.GetCurrentIndex(), 2);
  Run(1.125f);
  EXPECT_TRUE(logos.IsFinished());
}

// On a frame over a second long the item that follows a skip can end
// before its fade-in took a step: a key still held from the skip, or the
// movie's end reported. With no fade-out to end, the next item starts at
// once, and the logos run to their end.
TEST_F(ZORLogoManagerTest, AnItemEndedBeforeItsFadeInBeganStartsTheNextAtOnce) {
  gui.Root().GetEventManager().ConnectSignal("LOG_LAYER", "FullyFadedOut", "LOGOS", "NextLogo");
  struct Case {
    const char* name;
    bool movieEndReported;  // else the skip key is still held
  };
  for (const Case& c : {Case{"the skip key still held", false}, Case{"the movie's end reported", true}}) {
    SCOPED_TRACE(c.name);
    control.played.clear();
    control.unplayable = {"legal_e"};
    logos.ClearVideos();
    logos.AddVideo("legal_e", 10.0f, true);
    logos.AddVideo("mov_a", 0.0f, true);
    logos.AddVideo("mov_b", 0.0f, true);
    logos.Start();
    logos.skip = false;
    Run(1.5f, 1.5f);
    // The notice is skipped; in the same frame the layer fades out and the
    // movie starts under it, faded in from nothing.
    logos.skip = true;
    Run(1.5f, 1.5f);
    ASSERT_EQ(logos.GetCurrentIndex(), 1);
    ASSERT_EQ(control.played, (std::vector<std::string>{"legal_e", "mov_a"}));
    ASSERT_EQ(Fade().GetAlpha(), 0.0f);
    // The next frame ends the movie before the layer took a step.
    logos.skip = !c.movieEndReported;
    if (c.movieEndReported) {
      Gui::MessageEmpty message;
      Gui::AsSlot<Gui::MessageEmpty>(gui.Root().GetEventManager().FindSlot("LOGOS", "StartMoveNextLogo"))
          ->Invoke(message);
    } else {
      logos.Update(1.5f);
    }
    logos.skip = false;
    EXPECT_EQ(logos.GetCurrentIndex(), 2);
    EXPECT_EQ(control.played, (std::vector<std::string>{"legal_e", "mov_a", "mov_b"}));
    EXPECT_EQ(Fade().GetTargetAlpha(), 255.0f);
    gui.Root().Update(1.5f);
    EXPECT_EQ(Fade().GetAlpha(), 255.0f);
    // Its end ends the logos.
    logos.StartMoveNextLogo();
    Run(3.0f, 0.5f);
    EXPECT_TRUE(logos.IsFinished());
  }
}

TEST_F(ZORLogoManagerTest, StopVideoWithATimeLeavesTheMovieUntilTheLayerIsClear) {
  logos.AddVideo("mov_a", 0.0f, true);
  logos.Start();
  Run(1.0f);
  ASSERT_EQ(Fade().GetAlpha(), 255.0f);
  logos.StopVideo(2.0f);
  EXPECT_TRUE(logos.IsFinished());
  EXPECT_EQ(logos.GetQueue().GetCount(), 0u);
  EXPECT_EQ(Fade().GetFadeRate(), 127.5f);
  Run(1.75f);
  EXPECT_EQ(control.Count(ZORLogoManager::MOVIE_STOP), 0);
  Run(0.5f);
  EXPECT_EQ(control.Count(ZORLogoManager::MOVIE_STOP), 1);
  Run(1.0f);
  EXPECT_EQ(control.Count(ZORLogoManager::MOVIE_STOP), 1);
}

TEST_F(ZORLogoManagerTest, StopVideoAtOnceAndWithANegativeTime) {
  logos.AddVideo("mov_a", 0.0f, true);
  logos.Start();
  Run(1.0f);
  logos.StopVideo(-1.0f);  // the layer is left as it is
  EXPECT_TRUE(logos.IsFinished());
  EXPECT_EQ(Fade().GetTargetAlpha(), 255.0f);
  logos.StopVideo(0.0f);
  EXPECT_FALSE(Fade().IsVisible());
  EXPECT_EQ(control.Count(ZORLogoManager::MOVIE_STOP), 1);
}

TEST_F(ZORLogoManagerTest, WithoutBothLayersTheManagerIsFinishedFromTheStart) {
  Gui::Gui bare;
  ZORLogoManager alone(&bare);
  EXPECT_TRUE(alone.IsFinished());
  alone.StopVideo(1.0f);  // no fade layer: nothing at all
  alone.AddVideo("mov_a", 0.0f, true);
  EXPECT_EQ(alone.GetQueue().GetCount(), 1u);
  EXPECT_FALSE(logos.IsFinished());  // both layers
}

TEST_F(ZORLogoManagerTest, PauseProgressAndSkipTheLogos) {
  logos.SetPaused(true);
  EXPECT_FALSE(gui.Layer("FEL_Logos_Layer")->IsEnabled());
  logos.SetPaused(false);
  EXPECT_TRUE(gui.Layer("FEL_Logos_Layer")->IsEnabled());
  EXPECT_EQ(control.commands, (Commands{ZORLogoManager::MOVIE_PAUSE, ZORLogoManager::MOVIE_RESUME}));

  std::int32_t frame = 0;
  std::int32_t count = 0;
  logos.GetVideoProgress(&frame, &count);
  EXPECT_EQ(frame, 12);
  EXPECT_EQ(count, 40);
  logos.GetVideoProgress(nullptr, &count);
  control.answers = false;
  logos.GetVideoProgress(&frame, &count);
  EXPECT_EQ(frame, -1);
  EXPECT_EQ(count, -1);

  logos.AddVideo("mov_a", 0.0f, true);
  logos.Prepare(true);  // a start straight into a game
  EXPECT_TRUE(logos.IsFinished());
  EXPECT_EQ(control.commands.back(), ZORLogoManager::MOVIE_STOP);
}

}  // namespace
