// The sample's two sets joined by a door, played through the mouse: the
// player clicks the floor at a door, walks there, the set changes, and he
// stands at the other set's door; and back again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/ZORApplicationPC.h"
#include "game/characters/ZORActorAgile.h"
#include "game/interface/ZORCursorPick.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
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
    FramesUntil([&] { return Game().GetInputLockCountdown() == 0.0f; }, 120);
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

}  // namespace
