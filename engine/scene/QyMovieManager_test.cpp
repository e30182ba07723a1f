/*
 * Tests the movie manager with real definitions and nodes but no movie file or decoder. The
 * fixture registers the classes and owns one manager, which each test reaches as `movies`. The
 * cases cover creating definitions, the enabled bit, the lookup of start and stop nodes by name,
 * and the handover of the audio manager's sound output at `Init`.
 */
#include "engine/scene/QyMovieManager.h"

#include <gtest/gtest.h>

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefMovieNode.h"
#include "platform/MovieDecoder.h"

namespace {

class QyMovieManagerTest : public ::testing::Test {
 protected:
  // `movies` is a member, so it is constructed before this body runs and before its class is
  // registered.
  QyMovieManagerTest() {
    QyNodeBase::RegisterClass();
    QyDefNode::RegisterClass();
    QyManagerBase::RegisterClass();
    QyMovieManager::RegisterClass();
    QyDefMovieNodeBase::RegisterClass();
    QyDefMovieNode::RegisterClass();
  }
  // The nodes and definitions must go while the class registry still exists. The manager itself is
  // destroyed after this body, when the registry is already gone.
  ~QyMovieManagerTest() override {
    movies.DestroySgNodes();
    movies.DestroyDefNodes();
    QyClassRegistry::Destroy();
  }

  QyMovieManager movies;
};

TEST_F(QyMovieManagerTest, MakesMovieDefinitionsAndSwitchesMoviesOff) {
  EXPECT_EQ(QyMovieManager::Find(), &movies);
  EXPECT_STREQ(movies.GetName(), "QyMovieManager");
  EXPECT_EQ(movies.GetPriority(), -974);
  EXPECT_EQ(movies.Init(), 1);
  EXPECT_TRUE(movies.GetClasses().IsEmpty());
  QyNodePtr first = movies.CreateMovieDef();
  QyNodePtr second = movies.CreateMovieDef();
  ASSERT_NE(dynamic_cast<QyDefMovieNode*>(second.Get()), nullptr);
  // Definitions are added at the head, so the newer one comes first.
  EXPECT_EQ(movies.GetFirstDefNode(), second.Get());
  EXPECT_EQ(second->GetManager(), &movies);
  EXPECT_TRUE(static_cast<QyDefMovieNode*>(second.Get())->GetMovieName().IsEmpty());

  EXPECT_TRUE(QyMovieManager::IsEnabled());
  // Clears the enabled bit alone and keeps the other base flags.
  movies.SetBaseFlags(movies.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  EXPECT_FALSE(QyMovieManager::IsEnabled());
}

TEST_F(QyMovieManagerTest, StartAndStopNodesAreFoundByExactNameAndKept) {
  QyNodePtr held = movies.CreateMovieDef();
  auto* def = static_cast<QyDefMovieNode*>(held.Get());
  EXPECT_FALSE(def->GetStartNode());  // no name
  def->SetStartNodeName("Opening");
  def->SetStopNodeName("Closing");
  EXPECT_FALSE(def->GetStartNode());  // no such node yet
  auto* opening = new QySgNode;
  opening->SetName("Opening");
  movies.AddSgNode(opening);
  // Differs from the wanted "Closing" only in the case of its first letter.
  auto* lower = new QySgNode;
  lower->SetName("closing");
  movies.AddSgNode(lower);
  EXPECT_EQ(def->GetStartNode().Get(), opening);
  EXPECT_FALSE(def->GetStopNode());  // names compare exactly
  // After the rename no node is called "Opening", so the next lookup can succeed only from the
  // node already found.
  opening->SetName("Renamed");
  EXPECT_EQ(def->GetStartNode().Get(), opening);  // kept
  def->OnRelease();
  EXPECT_FALSE(def->GetStartNode());  // released and the name emptied
}

}  // namespace

namespace {

// A sound output that is never played: only its address is handed on.
class SilentOutput : public platform::MovieSoundOutput {
 public:
  void Queue(const std::int16_t* /*samples*/, std::uint32_t /*frames*/, std::uint32_t /*channels*/,
             std::uint32_t /*rate*/) override {}
  double PlayedSeconds() override { return 0.0; }
  bool IsPlaying() override { return false; }
  void Pause(bool /*paused*/) override {}
  void Flush() override {}
  void SetGain(float /*gain*/) override {}
};

TEST_F(QyMovieManagerTest, InitTakesTheAudioManagersMovieSoundOutput) {
  EXPECT_EQ(movies.GetSoundOutput(), nullptr);
  // Declared before `audio`, so it is destroyed after the manager that was given its address.
  SilentOutput output;
  QyAudioManager audio;
  audio.SetMovieSoundOutput(&output);
  EXPECT_EQ(movies.Init(), 1);
  EXPECT_EQ(movies.GetSoundOutput(), &output);
  // The pointer is copied at `Init`, so a second `Init` is needed to see the change. It also keeps
  // `movies`, which outlives this test body, from holding the address of a dead local.
  audio.SetMovieSoundOutput(nullptr);
  EXPECT_EQ(movies.Init(), 1);
  EXPECT_EQ(movies.GetSoundOutput(), nullptr);
}

}  // namespace
