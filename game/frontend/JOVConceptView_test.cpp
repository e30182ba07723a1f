/*
 * Shows stills and a movie in one view and checks the rectangle they are drawn in. Each picture
 * goes in through the "ChangeMovie" slot and is fitted by the next frame, so every expectation
 * follows a frame. The movie comes from a pack built in memory and is played by a recording
 * player, which keeps the tests free of real files and decoding.
 */
#include "game/frontend/JOVConceptView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyDefMovieNodeBase.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QySgMovieNode.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/RecordingMoviePlayer.h"

namespace {

// A 400 x 300 view at (10, 20); stills "wide" (1024 x 512), "tall"
// (512 x 1024) and "empty" (a 0 x 0 piece), and the movie "intro".
class JOVConceptViewTest : public ::testing::Test {
 protected:
  JOVConceptViewTest() {
    // The node and manager classes are registered before anything looks up or creates a movie
    // node.
    QyNodeBase::RegisterClass();
    QySgNode::RegisterClass();
    QyDefNode::RegisterClass();
    QyManagerBase::RegisterClass();
    QyMovieManager::RegisterClass();
    QyDefMovieNodeBase::RegisterClass();
    QyDefMovieNode::RegisterClass();
    QySgMovieNode::RegisterClass();
    app.GetBasePath(1) = "C:\\Prep";
    PackWriter pack;
    // The pack entry carries the full path, starting with the base path set above.
    pack.Add("C:\\Prep\\ui\\UIData\\intro.bik", "movie");
    packs.AddPack(QyString("movies"), new MemoryFile(pack.Build()));
    QySgMovieNode::SetPlayerFactory(RecordingMoviePlayer::Factory(&log, &player));
    world->AddTexture("wide", 1024, 512);
    world->AddTexture("tall", 512, 1024);
    world->AddPiece("empty", 0, 0);
    view = world->Make<JOVConceptView>("view", 10, 20, 400, 300);
    world->Frame(view);
  }
  ~JOVConceptViewTest() override {
    // The view must go before the nodes are destroyed, as it may still hold a movie. The factory
    // is reset because it was given pointers to this fixture's members, and it would outlive them.
    world.reset();
    QySgMovieNode::SetPlayerFactory(nullptr);
    movies.DestroySgNodes();
    movies.DestroyDefNodes();
    QyClassRegistry::Destroy();
  }
  // Shows `name` and lays the view out.
  const Gui::RenderRect& Show(const char* name) {
    Gui::MessageMovie message(0, name);
    Gui::Slot<Gui::MessageMovie>* slot =
        Gui::AsSlot<Gui::MessageMovie>(world->gui.GetEventManager().FindSlot("view", "ChangeMovie"));
    EXPECT_NE(slot, nullptr);
    if (slot) slot->Invoke(message);
    // The slot only marks the fit as stale; this frame's Update makes it.
    world->Frame(view);
    return view->GetRenderRect();
  }

  QyApp app;
  QyPackFileManager packs;
  QyFileManager files;
  QyMovieManager movies;
  std::vector<std::string> log;
  RecordingMoviePlayer* player = nullptr;
  // Held by pointer so that the destructor can end it early, ahead of the movie clean-up.
  std::unique_ptr<GuiControlWorld> world = std::make_unique<GuiControlWorld>();
  JOVConceptView* view = nullptr;
};

TEST_F(JOVConceptViewTest, StillsKeepTheirProportionsAndAreCentred) {
  // Wide: the full width 400 gives 400 x 512 / 1024 = 200 high, leaving 50 above. Tall: the full
  // width would need 800, more than 300, so the height rules and the width is 300 x 512 / 1024 =
  // 150, leaving 125 on the left.
  struct Case {
    const char* name;
    std::int32_t x, y, width, height;
  } cases[] = {
      {"wide", 10, 20 + 50, 400, 200},
      {"tall", 10 + 125, 20, 150, 300},
      {"empty", 10, 20, 400, 300},  // no proportions to keep: it fills the view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Gui::RenderRect& image = Show(c.name);
    ASSERT_EQ(image.GetTextureCount(), 1u);
    EXPECT_EQ(image.GetX(), c.x);
    EXPECT_EQ(image.GetY(), c.y);
    EXPECT_EQ(image.GetWidth(), c.width);
    EXPECT_EQ(image.GetHeight(), c.height);
  }
}

TEST_F(JOVConceptViewTest, TheFitFollowsTheViewAndAMovieFillsIt) {
  Show("wide");
  view->SetPosition(0, 0);
  view->SetSize(200, 400);
  world->Frame(view);
  const Gui::RenderRect& image = view->GetRenderRect();
  // 200 wide gives 200 x 512 / 1024 = 100 high, centred in 400 at (400 - 100) / 2 = 150.
  EXPECT_EQ(image.GetWidth(), 200);
  EXPECT_EQ(image.GetHeight(), 100);
  EXPECT_EQ(image.GetY(), 150);
  // A frame without a change leaves the fit alone.
  world->Frame(view);
  EXPECT_EQ(image.GetHeight(), 100);

  Show("intro");
  ASSERT_NE(view->GetMovie(), nullptr);
  // The reference is to the view's own rectangle, so it shows the new layout: the movie takes the
  // whole 200 x 400 without keeping proportions.
  EXPECT_EQ(image.GetX(), 0);
  EXPECT_EQ(image.GetY(), 0);
  EXPECT_EQ(image.GetWidth(), 200);
  EXPECT_EQ(image.GetHeight(), 400);

  // Nothing shown: nothing to fit.
  Show("");
  EXPECT_EQ(image.GetTextureCount(), 0u);
  EXPECT_TRUE(world->Frame(view).empty());
}

}  // namespace
