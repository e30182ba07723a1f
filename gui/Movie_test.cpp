/*
 * Runs the Movie control in a small GUI world with movie files in a memory pack and players that
 * log their calls. The tests send messages to the control, advance it with Frame, then check the
 * call log, the "MovieFinished" count and the message as the control left it. Together they fix
 * the order of calls when movies are swapped and how long the playing flag is held.
 */
#include "gui/Movie.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "gui/EventManager.h"
#include "gui/VideoTexture.h"
#include "gui/VideoTextureWrapper.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/RecordingMoviePlayer.h"
#include "tests/support/RecordingSlot.h"

namespace {

// Movies "intro" and "outro" in the GUI's image folder "ui\\UIData\\",
// played by recording players.
class MovieTest : public ::testing::Test {
 protected:
  MovieTest() {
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
    pack.Add("C:\\Prep\\ui\\UIData\\intro.bik", "movie");
    pack.Add("C:\\Prep\\ui\\UIData\\outro.bik", "movie");
    packs.AddPack(QyString("movies"), new MemoryFile(pack.Build()));
    // The factory writes into this fixture's log and points `player` at the player it made last,
    // so `player` is valid only after a movie was loaded and while that movie lives.
    QySgMovieNode::SetPlayerFactory(RecordingMoviePlayer::Factory(&log, &player));
    // The world's data manager searches "ui\\UIData\\".
    world->AddTexture("still", 64, 32);
    movie = world->Make<Gui::Movie>("movie", 0, 0, 320, 240);
    // Listens through the world's event manager, so the world must exist first and the slot must
    // go before it.
    finished = std::make_unique<RecordingSlot<Gui::MessageEmpty>>(&world->gui.GetEventManager(), "finished");
    finished->Listen("movie", "MovieFinished");
  }
  ~MovieTest() override {
    // The order matters: the slot leaves the event manager before the world that holds it is
    // destroyed, and the control's movie goes with the world before the movie manager's nodes are
    // destroyed. The factory is unset because it points into this fixture.
    finished.reset();
    world.reset();
    QySgMovieNode::SetPlayerFactory(nullptr);
    movies.DestroySgNodes();
    movies.DestroyDefNodes();
    QyClassRegistry::Destroy();
  }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  // Sends "ChangeMovie"; the message as the sender sees it afterwards.
  Gui::MessageMovie Change(std::int32_t command, const char* name = "") {
    // The slot is invoked directly on a local message, so what the handler writes into it can be
    // returned. Each call starts with a fresh message whose frame and frame count are -1.
    Gui::MessageMovie message(command, name);
    Gui::Slot<Gui::MessageMovie>* slot =
        Gui::AsSlot<Gui::MessageMovie>(world->gui.GetEventManager().FindSlot("movie", "ChangeMovie"));
    if (slot) slot->Invoke(message);
    return message;
  }
  void Play() { world->Send(movie, "Play", Gui::MessageEmpty()); }
  // The movie's player reports the end; the node stops at its update.
  void EndMovie() {
    // Needs a loaded movie, with `player` belonging to it. The control itself notices the end only
    // at its next Frame.
    player->updateResult = 0;
    movie->GetMovie()->GetVideoTexture()->GetMovie()->Update();
  }

  QyApp app;
  QyPackFileManager packs;
  QyFileManager files;
  QyMovieManager movies;
  std::vector<std::string> log;
  RecordingMoviePlayer* player = nullptr;
  std::unique_ptr<GuiControlWorld> world = std::make_unique<GuiControlWorld>();
  Gui::Movie* movie = nullptr;
  std::unique_ptr<RecordingSlot<Gui::MessageEmpty>> finished;
};

TEST_F(MovieTest, APlayedMovieSendsMovieFinishedOnceWhenItEnds) {
  EXPECT_FALSE(movie->IsInteractive());
  Change(0, "intro");
  ASSERT_NE(movie->GetMovie(), nullptr);
  EXPECT_TRUE(world->Frame(movie).empty()) << "no picture before it plays";
  Play();
  EXPECT_TRUE(movie->IsPlayingFlag());
  EXPECT_NE(movie->GetRenderRect().GetCurrentImage(), nullptr) << "the movie's picture";
  EndMovie();
  // The first frame sees the flag drop and sends the signal; the second finds it already false and
  // must stay silent.
  world->Frame(movie);
  world->Frame(movie);
  EXPECT_EQ(finished->count, 1);
}

TEST_F(MovieTest, PauseAndResumeSendNothing) {
  Change(0, "intro");
  Play();
  TakeLog();
  // A paused movie still counts as playing, so the frame after it sends nothing and command 3
  // finds the flag set.
  Change(1);
  world->Frame(movie);
  Change(3);
  world->Frame(movie);
  EXPECT_EQ(finished->count, 0);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Bink.Pause", "Bink.Resume"}));
}

TEST_F(MovieTest, ANewMovieWhileOnePlaysReplacesIt) {
  Change(0, "intro");
  Play();
  TakeLog();
  Change(0, "outro");
  const std::vector<std::string> calls = TakeLog();
  // Gives the position of a call in the log, or the log's size when the call is absent.
  const auto at = [&](const char* call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "Bink.Rewind") << "the old movie stops";
  EXPECT_LT(at("Bink.Destroyed"), at("Bink.Open ui\\UIData\\outro")) << "and goes before the new one loads";
  // Proves the new movie was opened at all: were the call absent, its position would be the log's
  // size and the check above could still pass.
  EXPECT_LT(at("Bink.Open ui\\UIData\\outro"), static_cast<std::ptrdiff_t>(calls.size()));
  EXPECT_TRUE(movie->IsPlayingFlag()) << "held from the old movie";
  // The flag is still true from "intro" while "outro" is idle, so this frame takes it for an end
  // and sends the signal.
  world->Frame(movie);
  EXPECT_EQ(finished->count, 1) << "the new movie has not been played";
}

TEST_F(MovieTest, StoppingToNoMovieKeepsThePlayingFlag) {
  Change(0, "intro");
  Play();
  // Command 2 runs the same path as command 0; the empty name loads nothing, so the control is
  // left without a movie.
  Gui::MessageMovie stop = Change(2);
  EXPECT_EQ(movie->GetRenderRect().GetTextureCount(), 0u);
  EXPECT_TRUE(world->Frame(movie).empty());
  EXPECT_TRUE(movie->IsPlayingFlag());
  EXPECT_EQ(finished->count, 0) << "no movie to look at";
  Change(0, "outro");
  // Without a movie the flag was not compared, so the end of "intro" is reported only now that the
  // idle "outro" is there.
  world->Frame(movie);
  EXPECT_EQ(finished->count, 1) << "the first movie found is compared";
  EXPECT_EQ(stop.frame, -1);
}

TEST_F(MovieTest, TheFrameQuery) {
  Gui::MessageMovie none = Change(4);
  EXPECT_EQ(none.frame, -1);
  EXPECT_EQ(none.frameCount, -1);
  Change(0, "intro");
  Play();
  player->hasStats = true;
  player->stats.m_uiCurrentFrame = 100;
  player->stats.m_uiFrameCount = 250;
  Gui::MessageMovie asked = Change(4);
  EXPECT_EQ(asked.frame, 100);
  EXPECT_EQ(asked.frameCount, 250);
  // The movie is still loaded, but its player has no statistics, so the new message keeps its -1
  // values.
  player->hasStats = false;
  asked = Change(4);
  EXPECT_EQ(asked.frame, -1);
  EXPECT_EQ(asked.frameCount, -1);
}

TEST_F(MovieTest, TheSendersNameIsEmptiedWithoutAStartedMovie) {
  // The second row opens a player that does not start: its texture is still added, but the name is
  // emptied. The still image also counts one texture and loses its name, and the last two rows
  // leave no texture from the row before.
  struct Case {
    const char* name;
    bool opens;
    bool kept;
    std::uint32_t textures;
  } cases[] = {{"intro", true, true, 1},
               {"intro", false, false, 1},
               {"still", true, false, 1},
               {"missing", true, false, 0},
               {"", true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.opens ? " opens" : " fails"));
    // Wraps the recording factory so that resumeResult is changed before the movie node gets the
    // player.
    QySgMovieNode::SetPlayerFactory([this, opens = c.opens](QyMovieFileKind kind) {
      std::unique_ptr<PcMovieImpl> made = RecordingMoviePlayer::Factory(&log, &player)(kind);
      if (!opens) player->resumeResult = 0;
      return made;
    });
    const Gui::MessageMovie message = Change(0, c.name);
    EXPECT_EQ(std::string(message.name.c_str()), c.kept ? c.name : "");
    EXPECT_EQ(movie->GetRenderRect().GetTextureCount(), c.textures);
  }
  // A still image shows but plays nothing.
  Change(0, "still");
  EXPECT_EQ(movie->GetMovie(), nullptr);
  // Play finds no movie behind a still image and does nothing; the image is drawn all the same.
  Play();
  EXPECT_EQ(world->Frame(movie).size(), 1u);
  EXPECT_EQ(Change(4).frame, -1);
}

TEST_F(MovieTest, ClearEmptiesTheImageAndDataTexturesShowFirst) {
  // The control is made with size 0 by 0 and takes its width of 64 from the texture.
  Gui::Movie* still = world->Make<Gui::Movie>("poster", 0, 0, 0, 0, {"still"});
  EXPECT_FLOAT_EQ(still->GetSize().x, 64.0f);
  EXPECT_EQ(still->GetMovie(), nullptr);
  EXPECT_EQ(world->Frame(still).size(), 1u);
  world->Send(still, "Clear", Gui::MessageEmpty());
  EXPECT_TRUE(world->Frame(still).empty());
}

}  // namespace
