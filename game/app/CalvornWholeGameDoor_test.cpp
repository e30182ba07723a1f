// The sample's two sets joined by a door, played through the mouse: the
// player clicks the floor at a door, walks there, the set changes, and he
// stands at the other set's door; and back again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgSceneNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/characters/ZORActorAgile.h"
#include "game/interface/ZORCursorPick.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/saves/ZORSaveGame.h"
#include "platform/shared/SoundMixer.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"

namespace {

class CalvornWholeGameDoorTest : public WholeGameTest {
 protected:
  std::string CurrentSet() { return Game().GetLogic()->GetZORCore()->GetBaseSetName(); }
  XQVector3 HeroAt() { return Game().GetPlayerObject()->GetLocalTransform().pos; }
  float HeroDistanceTo(const float (&at)[3]) {
    const XQVector3 hero = HeroAt();
    return std::hypot(hero.x - at[0], hero.z - at[2]);
  }
  // Once the game takes input again, the player clicks the floor at (x, z)
  // of the current set, where the set's camera shows it.
  void ClickTheFloorAt(float x, float z) {
    WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
    ASSERT_TRUE(run->MoveMouseToWorld(x, 0.0f, z));
    ASSERT_TRUE(run->Frames(2));
    XQVector3 picked;
    ASSERT_TRUE(ZORCursorPick::Instance().Pick(picked)) << "the floor is under the cursor";
    EXPECT_LT(std::hypot(picked.x - x, picked.z - z), 0.05f) << picked.x << " " << picked.z;
    ASSERT_TRUE(run->Click(0));
  }
  // The player clicks the door at `door` of the current set and walks
  // there; the set changes to `next`, where he stands at `arrival` and
  // stays: the route he walked in the old set is over.
  void GoThroughTheDoor(const float (&door)[3], const char* next, const float (&arrival)[3]) {
    ASSERT_NO_FATAL_FAILURE(ClickTheFloorAt(door[0], door[2]));
    FramesUntil([&] { return CurrentSet() == next; }, 600);
    ASSERT_EQ(CurrentSet(), next) << "the hero is " << HeroDistanceTo(door) << " m from the door";
    FramesUntil([&] { return HeroDistanceTo(arrival) < 1e-3f && Game().GetInputLockCountdown() == 0.0f; },
                120);
    EXPECT_LT(HeroDistanceTo(arrival), 1e-3f);
    ASSERT_TRUE(run->Frames(30));
    EXPECT_LT(HeroDistanceTo(arrival), 1e-3f) << "he walks on along the old set's route";
    EXPECT_FALSE(dynamic_cast<ZORActorAgile&>(*Game().GetPlayerObject()).HasPath());
    EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  }
  // Whether the set shows the object's model.
  bool Shown(const char* name) {
    ZORLogicCore& core = *Game().GetLogic()->GetZORCore();
    const XQObject* object = ZORGetObjectOfLogicId(core.FindLogicObjectIdByName(name));
    return object && object->GetModel();
  }
  // Whether `node` hangs in the floor area of `set` (either set's when
  // null), listed once among the area's children, and the chain above the
  // area reaches a scene that the game's window draws.
  static ::testing::AssertionResult InASetsAreaOfTheWindowsScene(const QySgNode* node,
                                                                 const char* set = nullptr) {
    const QySgNode* parent = node ? node->GetParent() : nullptr;
    if (!parent) return ::testing::AssertionFailure() << "it hangs under nothing";
    const std::string name = parent->GetName() ? parent->GetName() : "";
    const auto areaOf = [&](const char* which) {
      return (!set || std::string(set) == which) &&
             name.rfind(SampleInstallBuilder::FloorAreaName(which) + ":", 0) == 0;
    };
    if (!dynamic_cast<const QySgAreaNode*>(parent) ||
        !(areaOf(SampleInstallBuilder::kSet) || areaOf(SampleInstallBuilder::kSecondSet)))
      return ::testing::AssertionFailure() << "it hangs under \"" << name << "\"";
    int listed = 0;
    int children = 0;
    for (const QySgNode* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (++children > 64)
        return ::testing::AssertionFailure() << "\"" << name << "\" lists children without end";
      if (child->GetParent() != parent)
        return ::testing::AssertionFailure() << "\"" << name << "\" lists a child of another parent";
      listed += child == node ? 1 : 0;
    }
    if (listed != 1)
      return ::testing::AssertionFailure() << "\"" << name << "\" lists it " << listed << " times";
    const QySgNode* top = parent;
    while (top->GetParent()) top = top->GetParent();
    QyWindowManager* windows = QyWindowManager::Find();
    const QyNodePtr window = windows ? windows->FindSgByName("QyDefaultWindow") : QyNodePtr();
    const auto* drawn = dynamic_cast<const QySgWindowBaseNode*>(window.Get());
    if (!dynamic_cast<const QySgSceneNode*>(top) || !drawn)
      return ::testing::AssertionFailure() << "the area is in no scene";
    const QyNodePtrArray& roots = drawn->GetSceneRoots();
    for (std::uint32_t i = 0; i < roots.GetCount(); ++i) {
      if (roots[i].Get() == top) return ::testing::AssertionSuccess() << name;
    }
    return ::testing::AssertionFailure() << "the window does not draw the scene of \"" << name << "\"";
  }
  // Whether the game's window draws the floor scene of the current set
  // alone, and the scene-graph manager lists (and so processes) no other
  // set's floor scene: a set left is torn down with its scene.
  ::testing::AssertionResult OnlyTheCurrentSetsSceneIsDrawnAndProcessed() {
    const std::string here = CurrentSet();
    const auto setOf = [](const QyNodeBase* node) -> std::string {
      const std::string name = node && node->GetName() ? node->GetName() : "";
      for (const char* set : {SampleInstallBuilder::kSet, SampleInstallBuilder::kSecondSet}) {
        if (name.rfind(std::string(set) + "_floor_scene", 0) == 0) return set;
      }
      return "";
    };
    QyWindowManager* windows = QyWindowManager::Find();
    const QyNodePtr window = windows ? windows->FindSgByName("QyDefaultWindow") : QyNodePtr();
    const auto* drawn = dynamic_cast<const QySgWindowBaseNode*>(window.Get());
    if (!drawn) return ::testing::AssertionFailure() << "no window";
    std::vector<std::string> drawnSets;
    const QyNodePtrArray& roots = drawn->GetSceneRoots();
    for (std::uint32_t i = 0; i < roots.GetCount(); ++i) {
      if (std::string set = setOf(roots[i].Get()); !set.empty()) drawnSets.push_back(set);
    }
    if (drawnSets != std::vector<std::string>{here})
      return ::testing::AssertionFailure() << "in " << here << " the window draws the floor scenes of "
                                           << ::testing::PrintToString(drawnSets);
    QySceneGraphManager* scenes = QySceneGraphManager::Find();
    for (const QySgNode* node = scenes ? scenes->GetFirstSgNode() : nullptr; node;
         node = node->GetNextNode()) {
      if (const std::string set = setOf(node); !set.empty() && set != here)
        return ::testing::AssertionFailure() << "in " << here << " the scene \"" << node->GetName()
                                             << "\" of " << set << " is still processed";
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult HeroInASetsAreaOfTheWindowsScene(const char* set = nullptr) {
    XQModel* model = Game().GetPlayerObject()->GetModel();
    const QyNodePtr transform = model ? model->GetTransformNode() : QyNodePtr();
    return InASetsAreaOfTheWindowsScene(dynamic_cast<const QySgNode*>(transform.Get()), set);
  }
  ::testing::AssertionResult CameraInASetsAreaOfTheWindowsScene(const char* set = nullptr) {
    QyCameraManager* cameras = QyCameraManager::Find();
    const QyNodePtr camera = cameras ? cameras->GetCurrentCamera() : QyNodePtr();
    return InASetsAreaOfTheWindowsScene(dynamic_cast<const QySgNode*>(camera.Get()), set);
  }
  // How many of the voices heard since the recording was cleared played the
  // hero's footstep from its start.
  std::int64_t FootstepsHeard() {
    const std::vector<std::int16_t> samples = SampleInstallBuilder::HeroFootstepSamples();
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    const std::vector<platform::HeardVoice> heard = run->HeardVoices();
    return std::count_if(heard.begin(), heard.end(), [&](const platform::HeardVoice& voice) {
      return std::search(voice.bytes.begin(), voice.bytes.end(), bytes.begin(), bytes.end()) !=
             voice.bytes.end();
    });
  }
};

TEST_F(CalvornWholeGameDoorTest, ThePlayerWalksThroughADoorIntoTheSecondSetAndBackByClicks) {
  sample.AddDoor();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  ASSERT_EQ(CurrentSet(), SampleInstallBuilder::kSet);
  EXPECT_TRUE(Shown(SampleInstallBuilder::kHotSpot));
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };

  // Into the second set, which holds the player alone.
  play([&] {
    GoThroughTheDoor(SampleInstallBuilder::kDoor, SampleInstallBuilder::kSecondSet,
                     SampleInstallBuilder::kSecondSetDoor);
  });
  EXPECT_FALSE(Shown(SampleInstallBuilder::kHotSpot));
  EXPECT_TRUE(Shown(SampleInstallBuilder::kPlayer));

  // Standing at the door he came in by, he stays: the door takes him back
  // only once he stepped away from it and returns.
  play([&] { ASSERT_TRUE(run->Frames(60)); });
  EXPECT_EQ(CurrentSet(), SampleInstallBuilder::kSecondSet);
  play([&] {
    ClickTheFloorAt(5.0f, 6.0f);
    FramesUntil([&] { return std::hypot(HeroAt().x - 5.0f, HeroAt().z - 6.0f) < 0.3f; }, 300);
  });
  EXPECT_LT(std::hypot(HeroAt().x - 5.0f, HeroAt().z - 6.0f), 0.3f)
      << "the click on the new set's floor walks";
  play([&] {
    GoThroughTheDoor(SampleInstallBuilder::kSecondSetDoor, SampleInstallBuilder::kSet,
                     SampleInstallBuilder::kDoor);
  });
  EXPECT_TRUE(Shown(SampleInstallBuilder::kHotSpot));
}

// A set change takes the models out of the old set, whose scene goes with
// it; the hero is placed back, in the area of the new set he stands in, and
// his walk there is animated and heard.
TEST_F(CalvornWholeGameDoorTest, AfterASetChangeTheHeroStandsInTheSetsAreaAndHisWalkIsHeard) {
  HearSound();
  sample.AddDoor();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };
  EXPECT_TRUE(HeroInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSet));
  EXPECT_TRUE(OnlyTheCurrentSetsSceneIsDrawnAndProcessed());

  play([&] {
    GoThroughTheDoor(SampleInstallBuilder::kDoor, SampleInstallBuilder::kSecondSet,
                     SampleInstallBuilder::kSecondSetDoor);
  });
  EXPECT_TRUE(HeroInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSecondSet));
  EXPECT_TRUE(OnlyTheCurrentSetsSceneIsDrawnAndProcessed());
  play([&] {
    ClickTheFloorAt(5.0f, 6.0f);
    FramesUntil([&] { return std::hypot(HeroAt().x - 5.0f, HeroAt().z - 6.0f) < 0.3f; }, 300);
  });
  play([&] {
    GoThroughTheDoor(SampleInstallBuilder::kSecondSetDoor, SampleInstallBuilder::kSet,
                     SampleInstallBuilder::kDoor);
  });
  EXPECT_TRUE(HeroInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSet));
  EXPECT_TRUE(OnlyTheCurrentSetsSceneIsDrawnAndProcessed());

  // Back in the first set, a walk across its floor sounds its footsteps.
  run->ClearRecordedSound();
  play([&] {
    ClickTheFloorAt(6.0f, 3.0f);
    FramesUntil([&] { return std::hypot(HeroAt().x - 6.0f, HeroAt().z - 3.0f) < 0.3f; }, 300);
  });
  EXPECT_LT(std::hypot(HeroAt().x - 6.0f, HeroAt().z - 3.0f), 0.3f);
  EXPECT_GE(FootstepsHeard(), 1) << run->HeardVoices().size() << " voices heard";
}

// A game saved in the second set and loaded back from the first takes the
// player to the second set again, where the frames are drawn with the hero
// and the camera in its area, each listed once among the area's children,
// and nothing of the first set is drawn or processed.
TEST_F(CalvornWholeGameDoorTest, AGameLoadedIntoASetWithAnAreaIsDrawnWithTheHeroInIt) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  sample.AddDoor();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(10));
  const auto play = [&](const auto& steps) { ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText(); };
  EXPECT_TRUE(CameraInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSet));

  play([&] {
    GoThroughTheDoor(SampleInstallBuilder::kDoor, SampleInstallBuilder::kSecondSet,
                     SampleInstallBuilder::kSecondSetDoor);
  });
  play([&] {
    ClickTheFloorAt(5.0f, 6.0f);
    FramesUntil([&] { return std::hypot(HeroAt().x - 5.0f, HeroAt().z - 6.0f) < 0.3f; }, 300);
  });
  play([&] { SaveFromThePauseMenu(); });
  const XQVector3 saved = HeroAt();
  play([&] {
    GoThroughTheDoor(SampleInstallBuilder::kSecondSetDoor, SampleInstallBuilder::kSet,
                     SampleInstallBuilder::kDoor);
  });
  EXPECT_TRUE(CameraInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSet));
  EXPECT_TRUE(OnlyTheCurrentSetsSceneIsDrawnAndProcessed());

  play([&] { LoadFromThePauseMenu(); });
  play([&] { Frames(10); });
  EXPECT_EQ(CurrentSet(), SampleInstallBuilder::kSecondSet);
  EXPECT_LT(std::hypot(HeroAt().x - saved.x, HeroAt().z - saved.z), 1e-3f);
  EXPECT_TRUE(HeroInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSecondSet));
  EXPECT_TRUE(CameraInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSecondSet));
  EXPECT_TRUE(OnlyTheCurrentSetsSceneIsDrawnAndProcessed());
  // Loaded again where it was saved from, the same set.
  play([&] { LoadFromThePauseMenu(); });
  play([&] { Frames(10); });
  EXPECT_TRUE(HeroInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSecondSet));
  EXPECT_TRUE(CameraInASetsAreaOfTheWindowsScene(SampleInstallBuilder::kSecondSet));
  EXPECT_TRUE(OnlyTheCurrentSetsSceneIsDrawnAndProcessed());
}

}  // namespace
