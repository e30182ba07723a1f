/*
 * Runs video textures against movies in an in-memory pack, with players that write their calls
 * into a log instead of decoding anything. The fixture registers the engine classes, mounts the
 * pack and installs the player factory. The tests then go through the data manager, the texture
 * itself and the wrapper, comparing names, frame images and logged calls.
 */
#include "gui/VideoTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyDefMovieNodeBase.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QySgMovieNode.h"
#include "gui/DataManager.h"
#include "gui/SingleTexture.h"
#include "gui/VideoTextureWrapper.h"
#include "tests/support/GuiTextureWorld.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/RecordingMoviePlayer.h"

namespace {

// Movies in a pack under "C:\Prep" ("ui\more\intro.bik" and "intro.bik"),
// recording players, and the GUI's data manager.
class VideoTextureTest : public ::testing::Test {
 protected:
  // The members, the texture world included, are already constructed when this body runs. Only the
  // class registration, the pack and the player factory are left for it.
  VideoTextureTest() {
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
    pack.Add("C:\\Prep\\ui\\more\\intro.bik", "movie");
    pack.Add("C:\\Prep\\intro.bik", "movie");
    packs.AddPack(QyString("movies"), new MemoryFile(pack.Build()));
    // The factory is given the addresses of two fixture members, so it must not outlive the
    // fixture; the destructor clears it.
    QySgMovieNode::SetPlayerFactory(RecordingMoviePlayer::Factory(&log, &player));
  }
  ~VideoTextureTest() override {
    // The texture world goes first, while the nodes its movies refer to still exist. Only then are
    // the instances and definitions destroyed, and the class registry last.
    textures.reset();
    QySgMovieNode::SetPlayerFactory(nullptr);
    movies.DestroySgNodes();
    movies.DestroyDefNodes();
    QyClassRegistry::Destroy();
  }
  // Returns the entries so far and leaves the log empty, so a later call sees only what came
  // after.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  QyApp app;
  QyPackFileManager packs;
  QyFileManager files;
  QyMovieManager movies;
  std::vector<std::string> log;
  RecordingMoviePlayer* player = nullptr;
  std::unique_ptr<GuiTextureWorld> textures = std::make_unique<GuiTextureWorld>();
};

TEST_F(VideoTextureTest, EveryRequestMakesItsOwnMovie) {
  Gui::Texture* first = Gui::GetTexture(textures->data, "intro");
  ASSERT_NE(first, nullptr);
  Gui::VideoTexture* movie = first->AsVideoTexture();
  ASSERT_NE(movie, nullptr);
  ASSERT_NE(movie->GetMovie(), nullptr);
  const auto* definition = dynamic_cast<const QyDefMovieNode*>(movie->GetMovie()->GetDefinition());
  ASSERT_NE(definition, nullptr);
  // The definition's name is the path cut down to its last part, while the movie name just below
  // keeps the directories.
  EXPECT_STREQ(definition->GetName(), "intro");
  EXPECT_STREQ(definition->GetMovieName().GetText(), "ui\\more\\intro");
  // The constructor plays the movie directly and not through the texture's own Play, so no frame
  // image exists yet.
  EXPECT_EQ(movie->GetFrameImage(), nullptr);
  Gui::Texture* second = Gui::GetTexture(textures->data, "intro");
  ASSERT_NE(second, nullptr);
  // Asking twice for the same name must not share a texture, since each one has its own playing
  // state.
  EXPECT_NE(second, first);
  EXPECT_NE(second->AsVideoTexture()->GetMovie(), movie->GetMovie());
}

TEST_F(VideoTextureTest, AMovieIsStartedOnceAndStoppedWhenMade) {
  Gui::VideoTexture movie("intro", "intro7");
  EXPECT_STREQ(movie.GetName(), "intro7");
  EXPECT_TRUE(movie.IsStarted());
  EXPECT_FALSE(movie.IsPlaying());
  // One open, one start and one stop: the constructor's trial run and nothing more.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Bink.Open intro", "Bink.Resume", "Bink.Rewind"}));
}

TEST_F(VideoTextureTest, TheWrapperPlaysStopsAndRestarts) {
  Gui::VideoTexture movie("intro", "intro7");
  Gui::VideoTextureWrapper wrapper(&movie);
  EXPECT_EQ(wrapper.GetSingleTexture(), nullptr);
  EXPECT_FALSE(wrapper.Update(1.0f));
  TakeLog();
  wrapper.Play();
  EXPECT_TRUE(wrapper.IsStarted());
  EXPECT_TRUE(wrapper.IsPlaying());
  Gui::SingleTexture* frame = wrapper.GetSingleTexture();
  ASSERT_NE(frame, nullptr);
  EXPECT_STREQ(frame->GetName(), "intro7");
  // Both values differ from 1, so the rectangle came from the movie and not from the full-texture
  // default in Play.
  EXPECT_FLOAT_EQ(frame->GetRightU(), 0.625f) << "the movie's picture inside its texture";
  EXPECT_FLOAT_EQ(frame->GetBottomV(), 0.9375f);
  wrapper.Stop();
  EXPECT_FALSE(wrapper.IsPlaying());
  EXPECT_EQ(wrapper.GetSingleTexture(), nullptr);
  // The movie is already stopped and has no frame, so Restart must also work from that state and
  // build a new image.
  wrapper.Restart();
  EXPECT_TRUE(wrapper.IsPlaying());
  EXPECT_NE(wrapper.GetSingleTexture(), nullptr);
  EXPECT_EQ(wrapper.GetVideoTexture(), &movie);
}

}  // namespace
