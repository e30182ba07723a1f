/*
 * Tests the audio manager through an AudioTestWorld: conversions, node lists, frame passes,
 * shutdown and debug text. A world built without an argument has no worker, so PostUpdate services
 * the nodes on the test's own thread; one built with true has a worker. Sounds advance as frames
 * are rendered from the world's sink, which lets the single-threaded tests expect exact positions.
 */
#include "engine/audio/QyAudioManagerBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/QyAudioHandleBase.h"
#include "engine/core/QyAttributeList.h"
#include "tests/support/AudioTestWorld.h"
#include "tests/support/RecordingROSManager.h"
#include "tests/support/WaveWriter.h"

namespace {

// Halving a gain gives 2000 x log10(0.5) = -602.06, cut to -602, and the sign of a gain is
// dropped. A gain of 0.000001 would give -12000 and is held at -10000. For pans the sign tells the
// side: 0.5 leaves 1 - 0.5 = 0.5, hence 602, and -2 gives the same as -1.
TEST(QyAudioManagerBaseTest, MillibelsOfGainsAndPans) {
  struct Gain {
    float gain;
    std::int32_t millibels;
  };
  for (const Gain& c :
       {Gain{1.0f, 0}, Gain{0.5f, -602}, Gain{-0.5f, -602}, Gain{0.0f, -10000}, Gain{0.00001f, -10000},
        Gain{0.000001f, -10000}, Gain{0.1f, -2000}, Gain{2.0f, 602}}) {
    EXPECT_EQ(QyAudioGainToMillibels(c.gain), c.millibels) << c.gain;
  }
  struct Pan {
    float pan;
    std::int32_t millibels;
  };
  for (const Pan& c : {Pan{0.0f, 0}, Pan{-1.0f, -10000}, Pan{1.0f, 10000}, Pan{-0.5f, -602}, Pan{0.5f, 602},
                       Pan{-2.0f, -10000}}) {
    EXPECT_EQ(QyAudioPanToMillibels(c.pan), c.millibels) << c.pan;
  }
}

TEST(QyAudioManagerBaseTest, CategoriesAndAttributes) {
  EXPECT_STREQ(QyAudioCategoryName(10), "USER4");
  EXPECT_STREQ(QyAudioCategoryName(11), "USER6");
  EXPECT_STREQ(QyAudioCategoryName(14), "USER9");
  AudioTestWorld world;
  world.audio.SetCategoryVolume(0, 0.25f);
  world.audio.SetCategoryVolume(14, 0.5f);
  world.audio.SetCategoryVolume(15, 0.75f);  // out of range: nothing
  EXPECT_EQ(world.audio.GetCategoryVolume(14), 0.5f);
  EXPECT_EQ(world.audio.GetCategoryVolume(15), 0.25f) << "outside 0..14: category 0";
  // This is -1 as an unsigned index; like 15 it must fall back to category 0 and not read outside
  // the array.
  EXPECT_EQ(world.audio.GetCategoryVolume(0xFFFFFFFFu), 0.25f);
  QyAttributeList list;
  world.audio.RegisterAttributes(&list, nullptr);
  EXPECT_NE(list.FindXmlElementByName(QyString("MasterVolume")), nullptr);
  EXPECT_NE(list.FindXmlElementByName(QyString("USER6")), nullptr);
  EXPECT_EQ(list.FindXmlElementByName(QyString("USER5")), nullptr);
  EXPECT_EQ(QyAudioManagerBase::StaticClassDesc()->GetClassFlag(), 8u);
  list.DeleteChildren();
}

TEST(QyAudioManagerBaseTest, CreatedDefinitionsAreNumbered) {
  AudioTestWorld world;
  QyNodePtr first = world.audio.CreateAudioDefinition();
  QyNodePtr second = world.audio.CreateAudioDefinition();
  EXPECT_STREQ(first->GetName(), "AudioDef0");
  EXPECT_STREQ(second->GetName(), "AudioDef1");
  // The lookup ignores case: the name was made as "AudioDef1".
  EXPECT_EQ(world.audio.FindDefByName("audiodef1").Get(), second.Get());
  first->Detach();
  second->Detach();
}

TEST(QyAudioManagerBaseTest, RemovingAMiddleNodeMovesTheLastIntoItsPlace) {
  AudioTestWorld world;
  QyDefAudioNode* definition = world.Define("none.wav");
  QySgAudioNode* a = world.Instance(definition);
  QySgAudioNode* b = world.Instance(definition);
  QySgAudioNode* c = world.Instance(definition);
  EXPECT_EQ(world.audio.RegisterActiveNode(a), 0);
  EXPECT_EQ(world.audio.RegisterActiveNode(b), 1);
  EXPECT_EQ(world.audio.RegisterActiveNode(c), 2);
  EXPECT_EQ(world.audio.GetActiveList().GetCapacity(), 4u);
  // c moves from index 2 into the gap, and the index stored in the node has to follow; with a
  // stale 2, its own later removal would address a slot past the end.
  world.audio.UnregisterActiveNode(1);
  EXPECT_EQ(b->GetActiveIndex(), -1);
  EXPECT_EQ(c->GetActiveIndex(), 1);
  EXPECT_EQ(world.audio.GetActiveList().Get(1), c);
  world.audio.UnregisterActiveNode(1);
  world.audio.UnregisterActiveNode(0);
  EXPECT_EQ(world.audio.GetActiveList().GetCount(), 0u);
  EXPECT_EQ(a->GetActiveIndex(), -1);
}

// The first node makes room for 4, the fifth for 4 + 2 = 6 and the seventh for 6 + 3 = 9. The list
// is declared after the world, so it is destroyed first and releases its references while the
// world still exists.
TEST(QyAudioManagerBaseTest, ListsGrowByHalves) {
  AudioTestWorld world;
  QyDefAudioNode* definition = world.Define("none.wav");
  QyAudioNodeList list;
  std::vector<std::uint32_t> capacities;
  for (int i = 0; i < 7; ++i) {
    list.Add(world.Instance(definition));
    capacities.push_back(list.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<std::uint32_t>{4, 4, 4, 4, 6, 6, 9}));
}

// A second of a 22.05 kHz mono ramp.
void WriteSound(AudioTestWorld& world, const std::string& name, std::uint32_t frames) {
  // One frame is a single 16-bit sample, 2 bytes; 22050 * 3 frames last three seconds and 2205 a
  // tenth of a second.
  world.Write(name, WaveWriter::Pcm16File(22050, 1, WaveWriter::Ramp(1, frames)));
}

TEST(QyAudioManagerBaseTest, SingleThreadedModeServicesInPostUpdate) {
  AudioTestWorld world;  // "-compat=on"
  EXPECT_FALSE(world.audio.HasWorker());
  WriteSound(world, "a.Wav", 22050 * 3);
  QySgAudioNode* node = world.Instance(world.Define("a.wav", QY_AUDIODEFFLAG_PLAYLOOPED));
  ASSERT_EQ(node->Play(), 1);
  EXPECT_EQ(world.audio.GetStartedList().GetCount(), 1u);
  world.Frame();
  EXPECT_EQ(world.audio.GetActiveList().GetCount(), 1u);
  EXPECT_EQ(node->GetActiveIndex(), 0);
  // These 4410 output frames amount to a tenth of a second: the expected position is 2205 frames
  // of the 22050 Hz file, or 4410 bytes.
  world.sink.Render(4410);
  world.audio.PostUpdate();  // services the node: its voice reads the cursor
  EXPECT_EQ(node->GetVoice()->GetBytesPlayed(), 2205u * 2);
}

TEST(QyAudioManagerBaseTest, ShutdownJoinsTheWorkerAndStopsPlayingAndFadingNodes) {
  auto world = std::make_unique<AudioTestWorld>(true);
  EXPECT_TRUE(world->audio.HasWorker());
  WriteSound(*world, "a.Wav", 22050 * 3);
  QyDefAudioNode* plain = world->Define("a.wav", QY_AUDIODEFFLAG_PLAYLOOPED);
  QyDefAudioNode* fading = world->Define("a.wav", QY_AUDIODEFFLAG_PLAYLOOPED);
  // A lead-out of five seconds would outlast the test. IsPlaying must be false straight after
  // Shutdown, so the fade may not be left running.
  fading->m_fLeadOutTime = 5.0f;
  QySgAudioNode* one = world->Instance(plain);
  QySgAudioNode* two = world->Instance(fading);
  ASSERT_EQ(one->Play(), 1);
  ASSERT_EQ(two->Play(), 1);
  world->Frame();
  EXPECT_EQ(world->audio.GetActiveList().GetCount(), 2u);
  world->sink.Render(441);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  world->audio.Shutdown();
  EXPECT_FALSE(world->audio.HasWorker());
  EXPECT_EQ(world->audio.GetActiveList().GetCount(), 0u);
  EXPECT_FALSE(one->IsPlaying());
  EXPECT_FALSE(two->IsPlaying());
  world.reset();
}

// Three threads meet here: this one stops and triggers nodes and runs frames, the worker services
// the nodes, and a third renders the sink. The sound lasts only a tenth of a second, so nodes can
// also reach its end between two calls.
TEST(QyAudioManagerBaseTest, BothThreadsStartingAndStoppingNodesStayConsistent) {
  AudioTestWorld world(true);
  WriteSound(world, "a.Wav", 2205);
  QyDefAudioNode* definition = world.Define("a.wav");
  std::vector<QySgAudioNode*> nodes;
  nodes.reserve(100);
  for (int i = 0; i < 100; ++i) nodes.push_back(world.Instance(definition));
  for (QySgAudioNode* node : nodes) node->GetPlayState().Set(QY_AUDIOSTATEFLAG_AUTORETRIGGER);
  std::atomic<bool> run{true};
  std::thread sink([&] {
    while (run.load()) {
      world.sink.Render(441);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int round = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      // The pattern shifts by one node a round: round 0 stops nodes 0, 3, 6 and so on, round 1
      // stops 2, 5, 8. Over three rounds each node is stopped once and triggered twice.
      if ((i + static_cast<std::size_t>(round)) % 3 == 0) {
        nodes[i]->Stop();
      } else {
        nodes[i]->Trigger();
      }
    }
    world.Frame();
    ++round;
  }
  // The sink thread uses the world and this flag by reference, so it has to be joined before they
  // go out of scope.
  run.store(false);
  sink.join();
  world.audio.Shutdown();
  EXPECT_EQ(world.audio.GetActiveList().GetCount(), 0u);
  for (QySgAudioNode* node : nodes) EXPECT_EQ(node->GetActiveIndex(), -1);
  EXPECT_GT(round, 10);
}

TEST(QyAudioManagerBaseTest, TheDebugViewListsCategoriesAndTheirPlayingNodesInWhite) {
  AudioTestWorld world;
  RecordingROSManager overlay;
  WriteSound(world, "a.wav", 22050);
  QyDefAudioNode* sfx = world.Define("a.wav", QY_AUDIODEFFLAG_PLAYLOOPED);
  sfx->m_uiCategory = 2;
  QySgAudioNode* playing = world.Instance(sfx);
  playing->SetName("door");
  QySgAudioNode* idle = world.Instance(sfx);
  idle->SetName("idle");
  ASSERT_EQ(playing->Play(), 1);
  world.Frame();
  world.audio.SetMasterVolume(0.5f);

  world.audio.DebugRender();
  EXPECT_TRUE(overlay.texts.empty()) << "nothing while the debug flag is off";

  world.audio.SetBaseFlags(world.audio.GetBaseFlags() | QY_BASEFLAG_ACTIVEDEBUGRENDER);
  world.audio.DebugRender();
  // The master and the 15 categories write two texts each, name and volume, and the playing node
  // writes one: 2 x 16 + 1 = 33. The idle node adds none.
  ASSERT_EQ(overlay.texts.size(), 2u * (1 + QY_AUDIO_CATEGORY_COUNT) + 1);
  for (const RecordingROSManager::Text2D& text : overlay.texts) EXPECT_EQ(text.colour, 0xFFFFFFFFu);
  EXPECT_EQ(overlay.texts[0].text, "Cat:MASTER");
  EXPECT_EQ(overlay.texts[1].text, "Vol:0.50");
  EXPECT_EQ(overlay.texts[1].x, 150.0f);
  EXPECT_EQ(overlay.texts[1].y, 70.0f);
  // DEFAULT at 100, MUSIC at 115, SFX at 130 and its node at 145.
  EXPECT_EQ(overlay.texts[6].text, "Cat:SFX");
  EXPECT_EQ(overlay.texts[6].y, 130.0f);
  const RecordingROSManager::Text2D& line = overlay.texts[8];
  EXPECT_EQ(line.y, 145.0f);
  EXPECT_EQ(line.x, 10.0f);
  EXPECT_EQ(line.text.rfind("Name:door   Vol:", 0), 0u) << line.text;
  EXPECT_NE(line.text.find("Percent:-2.000000 "), std::string::npos) << "nothing played yet: " << line.text;
  EXPECT_EQ(overlay.texts[9].text, "Cat:SPEECH");
  EXPECT_EQ(overlay.texts[9].y, 160.0f);
}

TEST(QyAudioManagerBaseTest, TheDebugLineTellsWhyThereIsNoPercentage) {
  AudioTestWorld world;
  WriteSound(world, "a.wav", 22050);
  QySgAudioNode* node = world.Instance(world.Define("a.wav", QY_AUDIODEFFLAG_PLAYLOOPED));
  EXPECT_NE(node->DebugStatusLine().find("Name:sound"), std::string::npos);
  // Negative percentages are codes: -1 while the node has no voice, -2 when its voice has played
  // nothing yet.
  EXPECT_NE(node->DebugStatusLine().find("Percent:-1.000000 "), std::string::npos) << "no voice yet";
  ASSERT_EQ(node->Play(), 1);
  world.Frame();
  world.Play(0.5);
  const std::string line = node->DebugStatusLine();
  EXPECT_EQ(line.find("Percent:-"), std::string::npos) << line;
}

}  // namespace
