/*
 * Tests movie nodes against a pack built in memory and players that log their calls. The fixture
 * registers the classes, builds the pack and installs the recording factory. Trigger nodes write
 * to the same log as the players, so one list shows the order of node and player calls. TakeLog
 * empties it between steps, and the last test puts the engine's own players back to check which
 * class fits which file.
 */
#include "engine/scene/QySgMovieNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/scene/PcAviMovie.h"
#include "engine/scene/PcBinkMovie.h"
#include "engine/scene/PcWmvMovie.h"
#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyMovieManager.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingMoviePlayer.h"
#include "tests/support/RecordingROSManager.h"

namespace {

// A runtime node that logs the triggers it receives.
class TriggerLog : public QySgNode {
 public:
  // The log is borrowed and has to outlive the node.
  TriggerLog(const char* name, std::vector<std::string>* log) : m_pLog(log) { SetName(name); }
  int Trigger() override {
    // Logged before the base runs, so this entry stands ahead of whatever the base call may add.
    m_pLog->push_back(std::string(GetName()) + ".Trigger");
    return QySgNode::Trigger();
  }
  int StopTrigger() override {
    m_pLog->push_back(std::string(GetName()) + ".StopTrigger");
    return QySgNode::StopTrigger();
  }

 private:
  std::vector<std::string>* m_pLog;
};

// One pack holding "One.Avi", "One.bik", "Two.Wmv", "Two.bik", "Three.bik"
// and "Bad/Name.bik"; the movie classes registered; recording players; the
// start node "Begin" and stop node "End".
class QySgMovieNodeTest : public ::testing::Test {
 protected:
  QySgMovieNodeTest() {
    QyNodeBase::RegisterClass();
    QySgNode::RegisterClass();
    QyDefNode::RegisterClass();
    QyManagerBase::RegisterClass();
    QyMovieManager::RegisterClass();
    QyDefMovieNodeBase::RegisterClass();
    QyDefMovieNode::RegisterClass();
    // Comes after QySgNode, which this class names as its parent.
    QySgMovieNode::RegisterClass();
    // The pack entries below carry this same folder, so the bare name "One" leads to
    // C:\Prep\One.Avi.
    app.GetBasePath(1) = "C:\\Prep";
    PackWriter pack;
    // One and Two each have a second file of a later kind, so the search order decides their
    // player; Three has just its .bik.
    for (const char* name : {"One.Avi", "One.bik", "Two.Wmv", "Two.bik", "Three.bik", "Bad\\Name.bik"})
      pack.Add(std::string("C:\\Prep\\") + name, "movie");
    packs.AddPack(QyString("movies"), new MemoryFile(pack.Build()));
    // Definitions refer to these two by name, so they must be in the manager before a node plays
    // or stops.
    for (const char* name : {"Begin", "End"}) {
      auto* node = new TriggerLog(name, &log);
      movies.AddSgNode(node);
    }
    // The factory is given the address of player, through which a test reaches the recording
    // player once a node has opened.
    QySgMovieNode::SetPlayerFactory(RecordingMoviePlayer::Factory(&log, &player));
  }
  ~QySgMovieNodeTest() override {
    // The factory is static and outlives the fixture, while the one installed here was given
    // pointers to log and player, so it is replaced before they go.
    QySgMovieNode::SetPlayerFactory(nullptr);
    // Both kinds of node are cleared before the class registry is destroyed.
    movies.DestroySgNodes();
    movies.DestroyDefNodes();
    QyClassRegistry::Destroy();
  }

  // A node playing the movie `name`, with "Begin" and "End" as its nodes.
  QySgMovieNode* MakeNode(const char* name) {
    // The definition is filled in before CreateInstance, though the node reads its movie name and
    // settings later, when it opens. The caller gets a borrowed pointer and does not delete it.
    QyNodePtr def = movies.CreateMovieDef();
    auto* movie = static_cast<QyDefMovieNode*>(def.Get());
    movie->SetMovieName(name);
    movie->SetStartNodeName("Begin");
    movie->SetStopNodeName("End");
    QyNodePtr made;
    movie->CreateInstance(made, 0, nullptr, nullptr);
    return static_cast<QySgMovieNode*>(made.Get());
  }
  // std::exchange hands out the entries and leaves the log empty, so the next comparison sees new
  // calls only.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  // Members are destroyed in reverse order, so app is built first and goes last, after the
  // managers and the log.
  QyApp app;
  QyPackFileManager packs;
  QyFileManager files;
  QyMovieManager movies;
  std::vector<std::string> log;
  // Borrowed: the movie node owns its player, so this pointer is stale once the node replaces or
  // releases it.
  RecordingMoviePlayer* player = nullptr;
};

// Sets names against the player each should get; a null player means that Open fails and logs
// nothing. "Bad\Name" and "Bad/Name" both find the same .bik, and the player gets the name as it
// was written.
TEST_F(QySgMovieNodeTest, OpenTriesAviThenWmvThenBink) {
  const struct {
    const char* name;
    int opened;
    const char* player;
  } cases[] = {
      {"One", 1, "Avi.Open One"},
      {"Two", 1, "Wmv.Open Two"},
      {"Three", 1, "Bink.Open Three"},
      {"Four", 0, nullptr},
      {"", 0, nullptr},
      {"Bad\\Name", 1, "Bink.Open Bad\\Name"},
      {"Bad/Name", 1, "Bink.Open Bad/Name"},
      // Nothing outside the data folders.
      {"..", 0, nullptr},
      {"..\\One", 0, nullptr},
      {"Bad\\..\\One", 0, nullptr},
      {"\\One", 0, nullptr},
      {"C:\\Prep\\One", 0, nullptr},
      {"Bad\\\\Name", 0, nullptr},
      {"Bad\\", 0, nullptr},
  };
  for (const auto& c : cases) {
    // A fresh node for each row, since a player left from an earlier Open would hide a failed
    // search.
    QySgMovieNode* node = MakeNode(c.name);
    EXPECT_EQ(node->Open(), c.opened) << c.name;
    EXPECT_EQ(TakeLog(), c.player ? std::vector<std::string>{c.player} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(node->GetPlayer() != nullptr, c.player != nullptr) << c.name;
    // Expected on the failing rows too, because Open takes the settings before it checks the name.
    EXPECT_NE(node->GetSettings().m_uiFlags & QY_MOVIE_OPENED, 0u) << c.name;
  }
  // A movie that cannot open cannot play.
  QySgMovieNode* missing = MakeNode("Four");
  EXPECT_EQ(missing->Play(), 0);
  // The base's Play triggers the start node before the movie is opened, so Begin is logged
  // although Play answers 0.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"Begin.Trigger"});
}

TEST_F(QySgMovieNodeTest, PlayPauseAndStop) {
  QySgMovieNode* node = MakeNode("One");
  EXPECT_EQ(node->IsPlaying(), 0);
  EXPECT_EQ(node->Play(), 1);
  EXPECT_EQ(node->IsPlaying(), 1);
  // The order matters: the start node is triggered first, then the movie opens, and the player
  // resumes last.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Begin.Trigger", "Avi.Open One", "Avi.Resume"}));
  // A second Play triggers nothing and opens nothing: it resumes.
  EXPECT_EQ(node->Pause(), 1);
  EXPECT_NE(node->GetSettings().m_uiFlags & QY_MOVIE_PAUSED, 0u);
  EXPECT_EQ(node->Play(), 1);
  EXPECT_EQ(node->GetSettings().m_uiFlags & QY_MOVIE_PAUSED, 0u);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Avi.Pause", "Avi.Resume"}));
  // A player that refuses to resume makes Play answer 0, but the playing bit stays set.
  player->resumeResult = 0;
  EXPECT_EQ(node->Play(), 0);  // the player's answer
  // Drops the refused Play's entry, which would otherwise show up in the comparison after
  // StopMovie.
  TakeLog();
  EXPECT_EQ(node->StopMovie(), 1);
  EXPECT_EQ(node->IsPlaying(), 0);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"End.StopTrigger", "Avi.Rewind"}));
  // Play after Stop starts again: the start node is triggered again.
  player->resumeResult = 1;
  EXPECT_EQ(node->Play(), 1);
  // No Avi.Open this time: the opened bit survives StopMovie, so the rewound player is simply
  // resumed.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Begin.Trigger", "Avi.Resume"}));
}

TEST_F(QySgMovieNodeTest, ANonLoopingMovieThatEndsStopsInTheSameUpdate) {
  QySgMovieNode* node = MakeNode("Three");
  node->Play();
  TakeLog();
  node->Update();
  // From here the player reports the end, and the next Update has to stop the node by itself.
  player->updateResult = 0;
  node->Update();
  EXPECT_EQ(node->IsPlaying(), 0);
  // The recording player logs the flag word it is given. Both updates show opened and playing, so
  // the playing bit is cleared after the player's last update, not before it.
  const std::string playing = std::to_string(QY_MOVIE_OPENED | QY_MOVIE_PLAYING);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Bink.Update " + playing, "Bink.Update " + playing,
                                                 "End.StopTrigger", "Bink.Rewind"}));
}

TEST_F(QySgMovieNodeTest, ADisabledManagerSwitchesMoviesOff) {
  QySgMovieNode* node = MakeNode("One");
  node->Play();
  TakeLog();
  // Clears the enabled bit alone and keeps the manager's other base flags.
  movies.SetBaseFlags(movies.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  EXPECT_EQ(node->StopMovie(), 0);
  EXPECT_EQ(node->Pause(), 0);
  EXPECT_EQ(node->Play(), 0);
  node->Update();
  // The node was playing before the manager was disabled, and the refused StopMovie leaves its bit
  // set.
  EXPECT_EQ(node->IsPlaying(), 1);
  EXPECT_EQ(node->GetSettings().m_uiFlags & QY_MOVIE_PAUSED, 0u);
  // An empty log shows that neither the player nor the start and stop nodes were reached.
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(QySgMovieNodeTest, SettingsAreTakenFromTheDefinitionWhenTheNodeOpens) {
  QyNodePtr def = movies.CreateMovieDef();
  EXPECT_EQ(movies.GetFirstDefNode(), def.Get());
  auto* movie = static_cast<QyDefMovieNode*>(def.Get());
  movie->SetMovieName("Two");
  movie->GetSettings().m_uiFlags = QY_MOVIE_LOOP;
  movie->GetSettings().m_fVolume = 0.5f;
  QyNodePtr made;
  movie->CreateInstance(made, 0, nullptr, nullptr);
  auto* node = static_cast<QySgMovieNode*>(made.Get());
  // Still the node's default settings: the definition's are copied on opening, not when the
  // instance is created.
  EXPECT_EQ(node->GetSettings().m_uiWord3, 0xFFFFFFFFu);
  EXPECT_EQ(node->GetSettings().m_fVolume, 1.0f);
  node->Play();  // no start node named: nothing triggered
  // The loop bit comes from the definition, the playing bit from the node, and TakeSettings adds
  // the opened bit.
  EXPECT_EQ(node->GetSettings().m_uiFlags, QY_MOVIE_OPENED | QY_MOVIE_LOOP | QY_MOVIE_PLAYING);
  EXPECT_EQ(node->GetSettings().m_fVolume, 0.5f);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Wmv.Open Two", "Wmv.Resume"}));
}

TEST_F(QySgMovieNodeTest, TextureAndRectangleComeFromThePlayer) {
  QySgMovieNode* node = MakeNode("One");
  // Nines differ from the fallback values, so the check proves that all four entries are written.
  float rect[4] = {9, 9, 9, 9};
  node->GetUVRect(rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{0, 0, 1, 1}));
  EXPECT_FALSE(node->GetTexture());
  node->Open();
  QyNodePtr texture(new QySgNode);
  player->texture = texture;
  EXPECT_EQ(node->GetTexture().Get(), texture.Get());
  node->GetUVRect(rect);
  // 0.625 and 0.9375 are 5/8 and 15/16, exact in binary, so comparing floats for equality works
  // here.
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{0, 0, 0.625f, 0.9375f}));
}

TEST_F(QySgMovieNodeTest, TheDebugLineShowsThePlayersFigures) {
  RecordingDebugManager debug;
  RecordingROSManager overlay;
  QySgMovieNode* node = MakeNode("One");
  node->DebugRender();  // no player
  node->Open();
  node->DebugRender();  // no statistics
  EXPECT_TRUE(overlay.texts.empty());
  player->hasStats = true;
  // 25 frames a second over 2 seconds expect frame 50, so frame 48 gives a delta of -2, and last
  // frame 47 gives 47 - 48 = -1.
  player->stats = QyMovieStats{25.0f, 2.0f, 48, 100, 47, 1, -5, 1};
  node->DebugRender();
  ASSERT_EQ(overlay.texts.size(), 1u);
  EXPECT_EQ(
      overlay.texts[0].text,
      "nt=2.000000 fps=25.000000 f#=48 lf# 47 lf#-f#=-1 (nf 50.000000) (delta -2.000000) (skip=1) llt=-5");
  EXPECT_EQ(overlay.texts[0].colour, 0xFFFF00FFu);
  EXPECT_EQ(overlay.texts[0].x, 10.0f);
  EXPECT_EQ(overlay.texts[0].y, 10.0f);
  EXPECT_EQ(overlay.texts[0].depth, 0.1f);
  // Huge figures are cut at 249 characters.
  const QyMovieStats huge{-3.4028234e38f,
                          1.0f,
                          0xC0000000u,
                          0,
                          0x80000000u,
                          0xFFFFFFFFu,
                          std::numeric_limits<std::int64_t>::min(),
                          0};
  // The frame 0xC0000000 turns negative in the cast to int, and the rate alone spells out 39
  // digits before its point. The line outgrows the 250-byte buffer, whose last byte holds the
  // terminator.
  const std::string cut = QySgMovieNode::FormatStats(huge);
  EXPECT_EQ(cut.size(), 249u);
  EXPECT_EQ(cut.rfind("nt=1.000000 fps=-340282346638528859811704183484516925440.000000 f#=-1073741824", 0),
            0u);
}

TEST_F(QySgMovieNodeTest, TheEnginesPlayersFitTheirFiles) {
  // Takes out the fixture's recording factory, so the nodes below get real players.
  QySgMovieNode::SetPlayerFactory(nullptr);
  const char* names[] = {"One", "Two", "Three"};
  QySgMovieNode* nodes[3];
  for (int i = 0; i < 3; ++i) {
    nodes[i] = MakeNode(names[i]);
    EXPECT_EQ(nodes[i]->Play(), 0) << names[i];  // no decoder yet: nothing resumes
  }
  EXPECT_NE(dynamic_cast<PcAviMovie*>(nodes[0]->GetPlayer()), nullptr);
  EXPECT_NE(dynamic_cast<PcWmvMovie*>(nodes[1]->GetPlayer()), nullptr);
  EXPECT_NE(dynamic_cast<PcBinkMovie*>(nodes[2]->GetPlayer()), nullptr);
  for (QySgMovieNode* node : nodes) {
    EXPECT_FALSE(node->GetTexture());
    node->Update();
    // Play set the playing bit although it answered 0, so finding it still set shows that Update
    // did not stop the node.
    EXPECT_EQ(node->IsPlaying(), 1);  // an unopened player never ends
  }
}

}  // namespace
