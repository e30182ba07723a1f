// The whole game on the sample installation: the program's start-up and its
// frames, as the application's run loop drives them (window, managers, the
// game's start, then update, frame and message pump per pass), on the
// headless platform in a folder holding the sample's packs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CALVORN_ADDRESS_SANITIZER 1
// The sanitizer runtime's count of live heap bytes (its allocator interface,
// whose header GCC does not ship).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // NOLINT(bugprone-reserved-identifier)
#else
#define CALVORN_ADDRESS_SANITIZER 0
#endif

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/app/ZORApplicationPC.h"
#include "game/characters/ZORActorAgile.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORHackingPuzzle.h"
#include "game/frontend/ZORInteractableModel.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "game/puzzles/ZORBoxObject.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "game/puzzles/ZORHackingGrid.h"
#include "game/puzzles/ZORHackingGridEntryHolder.h"
#include "game/saves/JOVRichSaveGame.h"
#include "game/saves/ZORSaveGame.h"
#include "gui/DraggableControl.h"
#include "gui/Layer.h"
#include "platform/Platform.h"
#include "platform/posix/FileSettingsStore.h"
#include "tests/support/PackWriter.h"
#include "tests/support/PngWriter.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQFrame.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// The memory the run holds: the live heap where the address sanitizer keeps
// freed blocks in quarantine (its resident size then grows with every
// allocation however soon freed), else the resident size the kernel counts.
std::uint64_t HeldBytes() {
#if CALVORN_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  std::uint64_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
#endif
}

// The program's start on the sample, with the command line given.
class CalvornWholeGameTest : public WholeGameTest {
 protected:
  explicit CalvornWholeGameTest(const TestPlatformOptions& options = {}) : WholeGameTest(options) {}

  void Frames(int count) { ASSERT_TRUE(run->Frames(count)); }
};

TEST(PngWriterTest, ThePictureIsAPngOfStoredBlocksWithItsChecksums) {
  EXPECT_EQ(PngCrc(reinterpret_cast<const std::uint8_t*>("IEND"), 4), 0xAE426082u);
  EXPECT_TRUE(PngImage(0, 1, {}).empty());
  EXPECT_TRUE(PngImage(2, 2, std::vector<std::uint8_t>(15, 0)).empty());  // short of 16 bytes
  // 200 x 120 pixels make 72,120 raw bytes: two stored blocks.
  const std::uint32_t width = 200;
  const std::uint32_t height = 120;
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < bgra.size(); ++i) bgra[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> png = PngImage(width, height, bgra);
  ASSERT_GT(png.size(), 8u + 25u + 12u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(png[16 + 3], 200);
  EXPECT_EQ(png[16 + 7], 120);
  EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
  // The image data read back: two stored blocks, then the pixels' bytes in
  // red, green, blue order behind each row's filter byte.
  const std::size_t data = 8 + 25 + 8;
  EXPECT_EQ(png[data], 0x78);
  EXPECT_EQ(png[data + 2], 0);  // not the last block
  EXPECT_EQ(png[data + 3] | (png[data + 4] << 8), 65535);
  EXPECT_EQ(png[data + 7], 0);  // row 0's filter
  EXPECT_EQ(png[data + 8], bgra[2]);
  EXPECT_EQ(png[data + 9], bgra[1]);
  EXPECT_EQ(png[data + 10], bgra[0]);
  const std::size_t second = data + 2 + 5 + 65535;
  EXPECT_EQ(png[second], 1);  // the last block
  EXPECT_EQ(png[second + 1] | (png[second + 2] << 8), 72120 - 65535);
}

TEST(SampleInstallBuilderTest, TheSampleIsSmallAndEveryPackReads) {
  TempDirectory folder;
  const std::int64_t size = SampleInstallBuilder().WriteTo(folder.Path());
  EXPECT_GT(size, 0);
  EXPECT_LT(size, 2 * 1024 * 1024);
  for (const char* name : {SampleInstallBuilder::kMainPack, SampleInstallBuilder::kAudioPack,
                           SampleInstallBuilder::kLanguagePack}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File(name)));
    const std::vector<std::uint8_t> image = SampleInstallBuilder().PackImage(name);
    ASSERT_GE(image.size(), PackWriter::kFirstEntry);
    EXPECT_GT(PackWriter::GetU32(image, PackWriter::kCountField), 0u);
  }
  EXPECT_EQ(SampleInstallBuilder::StartAt(), "newyork:c1_start:newyork_set1");
}

TEST_F(CalvornWholeGameTest, TheStartOnTheSampleReachesTheChapterStartWithItsTexts) {
  const std::string fatal = QyFatalTextOf([&] { StartSample(WholeGameStartAtTheSet()); });
  EXPECT_EQ(fatal, "") << desktop.debugText();
  ASSERT_TRUE(IsStarted());
  // A start at a chapter skips the logos and the front end.
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_START_GAME);
  // The global texts of the language pack reach the GUI's keys and the
  // logic core's text numbers alike.
  EXPECT_EQ(std::u16string(ZORApplication::GetTranslatedText("S_LOADING")), u"Loading");
  EXPECT_EQ(std::u16string(Game().GetLogic()->GetZORCore()->FindText(1)), u"Loading");
  EXPECT_EQ(desktop.debugText().find("could not be read"), std::string::npos);
}

TEST_F(CalvornWholeGameTest, FramesRunInGameWithThePlayerAtItsLocationTag) {
  EXPECT_EQ(StartAndRun(10), "") << desktop.debugText();
  ASSERT_TRUE(IsStarted());
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  const XQObject* player = Game().GetPlayerObject();
  ASSERT_NE(player, nullptr);
  const XQVector3 at = player->GetLocalTransform().pos;
  EXPECT_FLOAT_EQ(at.x, SampleInstallBuilder::kPlaced[0].at[0]);
  EXPECT_FLOAT_EQ(at.y, SampleInstallBuilder::kPlaced[0].at[1]);
  EXPECT_FLOAT_EQ(at.z, SampleInstallBuilder::kPlaced[0].at[2]);
}

TEST_F(CalvornWholeGameTest, TheSetPlacesItsObjectsCameraLightsAndFloor) {
  ASSERT_EQ(StartAndRun(3), "") << desktop.debugText();
  ZORLogicCore& core = *Game().GetLogic()->GetZORCore();
  // Each object at its location tag, turned by the tag's pan, with the
  // model its package holds.
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced) {
    SCOPED_TRACE(placed.name);
    const std::int32_t id = core.FindLogicObjectIdByName(placed.name);
    ASSERT_GE(id, 0);
    auto* object = dynamic_cast<XQLogicForChaptersForSetsObject*>(
        core.GetLogicObjectById(static_cast<std::uint32_t>(id)));
    ASSERT_NE(object, nullptr);
    XQObject* graphics = object->GetGraphicsObject();
    ASSERT_NE(graphics, nullptr);
    const XQMatrix4& transform = graphics->GetLocalTransform();
    EXPECT_FLOAT_EQ(transform.pos.x, placed.at[0]);
    EXPECT_FLOAT_EQ(transform.pos.y, placed.at[1]);
    EXPECT_FLOAT_EQ(transform.pos.z, placed.at[2]);
    EXPECT_NEAR(XQEuler(transform, true).m_pan, placed.pan, 1e-5f);
    ASSERT_NE(graphics->GetModel(), nullptr);
    const QyNodePtr entity = graphics->GetModel()->GetEntity();
    ASSERT_NE(entity.Get(), nullptr);
    EXPECT_STREQ(entity->GetName(), placed.name);
  }
  // The set's camera, and its two lights pooled.
  XQCameraManagerForSets* cameras = Game().GetCameraManager();
  ASSERT_NE(cameras, nullptr);
  ASSERT_NE(cameras->GetCamera(), nullptr);
  const XQVector3 eye = cameras->GetCamera()->GetFrame()->GetLocalTransform().pos;
  EXPECT_FLOAT_EQ(eye.x, SampleInstallBuilder::kCamera[0]);
  EXPECT_FLOAT_EQ(eye.y, SampleInstallBuilder::kCamera[1]);
  EXPECT_FLOAT_EQ(eye.z, SampleInstallBuilder::kCamera[2]);
  ASSERT_NE(Game().GetLightManager(), nullptr);
  EXPECT_EQ(Game().GetLightManager()->GetPoolCount(), 2u);
  // The floor's navigation mesh stands in the physics world.
  ASSERT_NE(QyNavMeshManager::Find(), nullptr);
  EXPECT_NE(QyNavMeshManager::Find()->FindDefByName("SECTOR_0/Nav").Get(), nullptr);
}

TEST_F(CalvornWholeGameTest, ThePlayerWalksARoutePlannedOnTheFloorsNavigationMeshToItsEnd) {
  // The chapter's script sends the player across the floor: the route is
  // planned on the navigation mesh and walked point by point.
  sample.WalkThePlayerFromChapter();
  const float* end = SampleInstallBuilder::kWalkEnd;
  const XQVector3 target(end[0], end[1], end[2]);
  ASSERT_EQ(StartAndRun(3), "") << desktop.debugText();
  auto* hero = dynamic_cast<ZORActorAgile*>(Game().GetPlayerObject());
  ASSERT_NE(hero, nullptr);
  const XQVector3 start = hero->GetLocalTransform().pos;
  const auto distanceLeft = [&] {
    const XQVector3 at = hero->GetLocalTransform().pos;
    return std::hypot(target.x - at.x, target.z - at.z);
  };
  ASSERT_TRUE(hero->HasPath()) << desktop.debugText();
  // At walking pace (under 1 m/s) the 6.4 m take about 8 s; each second
  // brings the player nearer, and it arrives within 12 s.
  float before = distanceLeft();
  int frames = 0;
  while (hero->HasPath() && frames < 12 * 30) {
    ASSERT_EQ(QyFatalTextOf([&] { Frames(30); }), "") << desktop.debugText();
    frames += 30;
    const float now = distanceLeft();
    if (hero->HasPath()) {
      EXPECT_LT(now, before - 0.3f) << "after " << frames << " frames";
    }
    before = now;
  }
  EXPECT_FALSE(hero->HasPath());
  EXPECT_GT(frames, 4 * 30);  // walked, not put there
  EXPECT_LT(distanceLeft(), 0.3f);
  EXPECT_NEAR(hero->GetLocalTransform().pos.y, start.y, 1e-3f);  // on the floor
}

TEST_F(CalvornWholeGameTest, AGameSavedIntoASlotLoadsBackItsObjectsPlayerAndVariables) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  sample.MoveTheCrateOnKeys();
  ASSERT_NO_FATAL_FAILURE(StartInPlay(3));
  // A load makes the state variables afresh: they and the core are looked
  // up each time.
  const auto theCore = [&]() -> ZORLogicCore& { return *Game().GetLogic()->GetZORCore(); };
  const auto variables = [&]() -> XQStateVariables& { return *theCore().GetStateVariables(); };
  const auto steps = [&] { return variables().GetInteger("global", "sample_steps"); };
  const auto placeOf = [&](const char* name) {
    return ZORGetObjectOfLogicId(theCore().FindLogicObjectIdByName(name))->GetLocalTransform().pos;
  };
  // Once the game takes input, the player clicks the floor at (x, z) and
  // the hero walks there.
  const auto walkTo = [&](float x, float z) {
    ASSERT_TRUE(WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; }));
    ASSERT_TRUE(run->MoveMouseToWorld(x, 0.0f, z));
    Frames(1);
    ASSERT_TRUE(run->Click(0));
    const auto distanceLeft = [&] {
      const XQVector3 at = placeOf(SampleInstallBuilder::kPlayer);
      return std::hypot(x - at.x, z - at.z);
    };
    const auto* hero = dynamic_cast<ZORActorAgile*>(Game().GetPlayerObject());
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(WaitFor("the hero's walk", [&] { return !hero->HasPath() && distanceLeft() < 0.3f; }))
        << x << " " << z;
    // He slows to a stop.
    ASSERT_NO_FATAL_FAILURE(WaitUntilTheHeroStands());
  };
  // The player presses the key, once or twice, until the chapter's script
  // has put the crate at `spot` (a click on the floor has moved it on too):
  // each press held until the script takes it, then let go.
  const auto crateTo = [&](const SampleInstallBuilder::CrateSpot& spot) {
    for (int press = 0; press < 2 && (press == 0 || steps() != spot.steps); ++press) {
      const std::int32_t before = steps();
      run->SetKey(kStepKey, true);
      for (int pass = 0; pass < 10 && steps() == before; ++pass) Frames(1);
      run->SetKey(kStepKey, false);
      Frames(1);
    }
    ASSERT_EQ(steps(), spot.steps);
    const XQVector3 at = placeOf(SampleInstallBuilder::kPlaced[1].name);
    EXPECT_FLOAT_EQ(at.x, spot.x);
    EXPECT_FLOAT_EQ(at.z, spot.z);
  };
  const SampleInstallBuilder::CrateSpot& kept = SampleInstallBuilder::kCrateSpots[0];
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_NO_FATAL_FAILURE(walkTo(2.0f, 3.0f));
              ASSERT_NO_FATAL_FAILURE(crateTo(kept));
            }),
            "")
      << desktop.debugText();
  const XQVector3 heroSaved = placeOf(SampleInstallBuilder::kPlayer);

  // Saved into a new slot from the pause menu, in the saves folder.
  ASSERT_EQ(QyFatalTextOf([&] { SaveFromThePauseMenu(); }), "") << desktop.debugText();
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(documents.Path()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);  // nothing goes into the data folder

  // Played on, then the slot loaded back from the pause menu.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_NO_FATAL_FAILURE(walkTo(4.0f, 3.0f));
              ASSERT_NO_FATAL_FAILURE(crateTo(SampleInstallBuilder::kCrateSpots[1]));
              Frames(3);
            }),
            "")
      << desktop.debugText();
  ASSERT_EQ(QyFatalTextOf([&] { LoadFromThePauseMenu(); }), "") << desktop.debugText();
  ASSERT_EQ(QyFatalTextOf([&] { Frames(5); }), "") << desktop.debugText();
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_EQ(steps(), kept.steps);
  for (const auto& [name, x, z] :
       {std::tuple{SampleInstallBuilder::kPlaced[1].name, kept.x, kept.z},
        std::tuple{SampleInstallBuilder::kPlayer, heroSaved.x, heroSaved.z},
        std::tuple{SampleInstallBuilder::kPlaced[2].name, SampleInstallBuilder::kPlaced[2].at[0],
                   SampleInstallBuilder::kPlaced[2].at[2]}}) {
    SCOPED_TRACE(name);
    const XQVector3 at = placeOf(name);
    EXPECT_FLOAT_EQ(at.x, x);
    EXPECT_FLOAT_EQ(at.z, z);
  }
}

TEST_F(CalvornWholeGameTest, ABoxPushedInTheSetStaysPushedAfterASaveAndLoad) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  ASSERT_NO_FATAL_FAILURE(StartInPlay(3));
  ZORLogic& logic = *Game().GetLogic();
  // A load makes the set's puzzles afresh: they are looked up each time.
  const auto puzzleOfSet = [&]() -> ZORBoxPuzzleInstance* {
    auto* objects = dynamic_cast<ZORObjectManagerForSets*>(logic.GetObjectManager());
    return objects ? objects->GetBoxPuzzleManager().FindPuzzle(SampleInstallBuilder::kBoxGrid) : nullptr;
  };
  ZORBoxPuzzleInstance* puzzle = puzzleOfSet();
  ASSERT_NE(puzzle, nullptr) << "the set's grid made a puzzle";
  ASSERT_EQ(puzzle->GetNumBoxes(), 1u);
  EXPECT_NE(puzzle->GetBox(0)->GetModel(), nullptr) << "the crate's model loaded";
  const float* origin = SampleInstallBuilder::kBoxGridOrigin;
  const auto crateAt = [&] { return puzzleOfSet()->GetBox(0)->GetLocalTransform().pos; };
  EXPECT_FLOAT_EQ(crateAt().x, origin[0]);
  EXPECT_FLOAT_EQ(crateAt().z, origin[2]);
  const auto hero = [&]() -> ZORActorAgile& {
    return dynamic_cast<ZORActorAgile&>(*Game().GetPlayerObject());
  };
  const auto heroAt = [&] { return hero().GetLocalTransform().pos; };

  // The player clicks the floor a step in front of the crate, then the
  // crate's front, whose sides the game offers to take hold of: the hero
  // walks up to it and takes hold.
  const auto takeHold = [&] {
    WaitFor("the game to take input", [&] { return Game().GetInputLockCountdown() == 0.0f; });
    const float x = origin[0] + 0.5f;
    const float front = crateAt().z - 1.0f;
    ASSERT_TRUE(run->MoveMouseToWorld(x, 0.0f, front));
    ASSERT_TRUE(run->Frames(1));
    ASSERT_TRUE(run->Click(0));
    FramesUntil([&] { return std::hypot(heroAt().x - x, heroAt().z - front) < 0.1f; }, 300);
    ASSERT_TRUE(run->Frames(10));
    ASSERT_TRUE(run->MoveMouseToWorld(x, 0.5f, crateAt().z));
    ASSERT_TRUE(run->Frames(1));
    ASSERT_TRUE(run->Click(0));
    FramesUntil([&] { return hero().IsAtBox(); }, 300);
    ASSERT_TRUE(hero().IsAtBox()) << "the hero holds the crate";
    ASSERT_TRUE(run->Frames(30));
  };
  // Holding it, the player presses the key that moves the hero forward
  // until the crate has gone a cell on (the hero with it), then
  // right-clicks: the hero lets go, stepping back from it.
  const auto pushToCell = [&](std::size_t cell) {
    const XQVector3 from = heroAt();
    const float cellFront = origin[2] + static_cast<float>(cell);
    run->SetKey(platform::hid::kUp, true);
    FramesUntil([&] { return puzzleOfSet()->GetGridState()[cell] == 1; }, 60);
    run->SetKey(platform::hid::kUp, false);
    // The crate goes with the hero's hands: it is seen on its way between
    // the cells, not only at either.
    int framesBetween = 0;
    FramesUntil(
        [&] {
          const float z = crateAt().z;
          framesBetween += z > cellFront - 0.75f && z < cellFront - 0.25f ? 1 : 0;
          return std::fabs(z - cellFront) < 1e-4f;
        },
        120);
    EXPECT_GT(framesBetween, 0) << "the crate slides with the hands";
    ASSERT_TRUE(run->Frames(5));
    EXPECT_NEAR(heroAt().x, from.x, 1e-4f);
    EXPECT_NEAR(heroAt().z, from.z + 1.0f, 1e-4f) << "the hero steps on with the crate";
    ASSERT_TRUE(run->Click(1));
    FramesUntil([&] { return !hero().IsAtBox(); }, 120);
    ASSERT_FALSE(hero().IsAtBox()) << "the hero let go";
    ASSERT_TRUE(run->Frames(10));
    EXPECT_NEAR(heroAt().x, from.x, 1e-4f);
    EXPECT_NEAR(heroAt().z, from.z + 1.0f - SampleInstallBuilder::kBoxLetGoStep, 1e-4f)
        << "letting go steps the hero back by the animation's travel";
  };
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_NO_FATAL_FAILURE(takeHold());
              ASSERT_NO_FATAL_FAILURE(pushToCell(1));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(puzzleOfSet()->GetGridState()[0], 0);
  EXPECT_EQ(puzzleOfSet()->GetGridState()[1], 1);
  EXPECT_FLOAT_EQ(crateAt().z, origin[2] + 1.0f);
  ASSERT_EQ(QyFatalTextOf([&] { SaveFromThePauseMenu(); }), "") << desktop.debugText();

  // Played on: the crate pushed another cell on; then the slot is loaded
  // back.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_NO_FATAL_FAILURE(takeHold());
              ASSERT_NO_FATAL_FAILURE(pushToCell(2));
            }),
            "")
      << desktop.debugText();
  EXPECT_EQ(puzzleOfSet()->GetGridState()[2], 1);
  ASSERT_EQ(QyFatalTextOf([&] { LoadFromThePauseMenu(); }), "") << desktop.debugText();
  ASSERT_EQ(QyFatalTextOf([&] { Frames(3); }), "") << desktop.debugText();
  puzzle = puzzleOfSet();
  ASSERT_NE(puzzle, nullptr);
  EXPECT_EQ(puzzle->GetGridState()[0], 0);
  EXPECT_EQ(puzzle->GetGridState()[1], 1);
  EXPECT_EQ(puzzle->GetGridState()[2], 0);
  EXPECT_FLOAT_EQ(crateAt().z, origin[2] + 1.0f);
}

TEST_F(CalvornWholeGameTest, TheCityMapOpensOnItsLayerAndItsKnownPlaceIsDrawnAndPicked) {
  sample.OpenCityMapFromTheHotSpot();
  // Played for a second first: what the start shows over the set is over.
  ASSERT_EQ(StartAndRun(30), "") << desktop.debugText();
  ZORLogic& logic = *Game().GetLogic();
  // The city map opens on its own layer, its model loaded from the sample
  // and drawn in its own window: the board and the one known place, which
  // the pick ray finds; the unknown place is neither drawn nor picked.
  const auto quadDraws = [&] {
    std::size_t draws = 0;
    for (const std::string& call : desktop.recordingGpu().calls()) {
      if (call.rfind("DrawIndexedPrimitive(", 0) == 0) ++draws;
    }
    return draws;
  };
  desktop.recordingGpu().ClearCalls();
  ASSERT_EQ(QyFatalTextOf([&] { Frames(1); }), "");
  const std::size_t drawsWithoutMap = quadDraws();
  ZORCityMap& map = *logic.GetCityMap();
  EXPECT_FALSE(map.IsActive());
  // The player uses the crate: the chapter's script makes the market known
  // and runs the map.
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_NO_FATAL_FAILURE(RightClickTheHotSpot());
              ASSERT_NO_FATAL_FAILURE(ClickActionMenuRow(0));
              FramesUntil([&] { return map.IsActive(); }, 300);
              Frames(2);
            }),
            "")
      << desktop.debugText();
  EXPECT_TRUE(map.IsActive());
  EXPECT_EQ(map.GetState(), ZORInteractableModelBase::kOpen);
  EXPECT_GT(map.GetFade(), 0.0f) << "its layer fades in";
  ZORInteractableModel* model = map.GetModel();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->GetEntityRootNode(), nullptr) << "the model's package loaded";
  desktop.recordingGpu().ClearCalls();
  ASSERT_EQ(QyFatalTextOf([&] { Frames(1); }), "");
  EXPECT_EQ(quadDraws(), drawsWithoutMap + 2) << "the board and the market are drawn";
  ZORInteractableModel::Part part;
  ASSERT_TRUE(model->PartAt(500.0f, 500.0f, part)) << "the market, at the centre, is known";
  EXPECT_STREQ(part.entityName, SampleInstallBuilder::kCityMapPlaces[0]);
  for (float x = 0.0f; x <= 1000.0f; x += 20.0f) {
    if (model->PartAt(x, 500.0f, part)) {
      EXPECT_STREQ(part.entityName, SampleInstallBuilder::kCityMapPlaces[0]);
    }
  }
  // The player clicks the market: it is chosen, the map's run is over and
  // the chapter's script goes on.
  XQStateVariables& variables = *logic.GetZORCore()->GetStateVariables();
  ASSERT_EQ(
      QyFatalTextOf([&] {
        ASSERT_TRUE(run->ClickAt(500.0f, 500.0f));
        FramesUntil(
            [&] { return variables.GetInteger("global", SampleInstallBuilder::kCityMapPickedVariable) != 0; },
            60);
      }),
      "")
      << desktop.debugText();
  EXPECT_TRUE(map.HasSelection());
  // The part's name: its entity's name after the entity prefix.
  EXPECT_TRUE(map.IsSelectedEntity(SampleInstallBuilder::kCityMapPlaces[0] + std::strlen("QyEntity_Uid_")));
  EXPECT_EQ(variables.GetInteger("global", SampleInstallBuilder::kCityMapPickedVariable), 1);
}

TEST_F(CalvornWholeGameTest, TheHackingPuzzleAScriptStartsIsSolvedInThePlayingGame) {
  sample.StartHackingFromChapter();
  ASSERT_EQ(StartAndRun(3), "") << desktop.debugText();
  ZORLogic& logic = *Game().GetLogic();
  ZORHackingPuzzle& puzzle = *logic.GetHackingPuzzle();
  ZORHackingGrid* grid = puzzle.GetGrid();
  ASSERT_NE(grid, nullptr) << "the screen's hacking layers give the game its puzzle";
  ASSERT_TRUE(puzzle.IsRunning()) << "the chapter's script started it";
  EXPECT_EQ(grid->GetNumItems(), 3);
  EXPECT_EQ(grid->GetTimeLimit(), 120);
  EXPECT_TRUE(puzzle.GetRootLayer()->IsVisible());
  const auto variables = [&]() -> XQStateVariables& { return *logic.GetZORCore()->GetStateVariables(); };

  // The device shows the puzzle, the player's own input off.
  ASSERT_EQ(QyFatalTextOf([&] { Frames(3); }), "");
  EXPECT_EQ(grid->GetState(), ZORHackingGrid::STATE_PLAYING);
  EXPECT_GT(grid->GetElapsed(), 0.0f);
  // One right click on the mirror turns it onto the end cell.
  ZORHackingGridEntry* mirror = grid->GetHolder(3, 0)->GetEntry();
  ASSERT_NE(mirror, nullptr);
  auto* picture = dynamic_cast<Gui::DraggableControl*>(mirror->GetControl());
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(QyFatalTextOf([&] {
              ASSERT_TRUE(run->MoveMouseOntoControl(*picture));
              ASSERT_TRUE(run->Click(1));
            }),
            "");
  EXPECT_EQ(grid->GetState(), ZORHackingGrid::STATE_COMPLETE);
  EXPECT_EQ(variables().GetInteger("global", "hacking_done"), 0) << "the script waits while the result shows";
  ASSERT_EQ(QyFatalTextOf([&] { Frames(160); }), "") << desktop.debugText();
  EXPECT_FALSE(puzzle.IsRunning());
  EXPECT_TRUE(puzzle.IsComplete());
  EXPECT_EQ(variables().GetInteger("global", "hacking_done"), 1)
      << "the script went on once the puzzle was over";
  EXPECT_FLOAT_EQ(puzzle.GetRootLayer()->GetTargetAlpha(), 0.0f) << "and hid it";
}

// The program's own run without a display: the platform keeps no records of
// what it was asked.
class CalvornWholeGameLongRunTest : public CalvornWholeGameTest {
 protected:
  CalvornWholeGameLongRunTest() : CalvornWholeGameTest(WithoutRecords()) {}
  static TestPlatformOptions WithoutRecords() {
    TestPlatformOptions options;
    options.keepRecords = false;
    return options;
  }
};

// Three thousand frames of play: the hero walks to and fro between the two
// sets by clicks on the floor and on the doors, among the first set's
// particles and under its post effect. (Music and a conversation join the
// run once the sample has them: the sample's parts are added here.)
TEST_F(CalvornWholeGameLongRunTest, ThreeThousandFramesOfPlayHoldTheirMemoryAfterTheFirstSetChange) {
  sample.AddFrontEnd().AddEffects().AddPostEffect().AddDoor();
  constexpr int kFrames = 3000;
  int frames = 30;
  ASSERT_EQ(StartAndRun(frames), "") << desktop.debugText();
  ZORLogicCore* core = Game().GetLogic()->GetZORCore();
  const auto currentSet = [&] { return core->GetBaseSetName(); };
  const auto heroAt = [&] { return Game().GetPlayerObject()->GetLocalTransform().pos; };
  // Frames until `done` holds or the run's frames are spent.
  const auto until = [&](const auto& done, int limit) {
    for (int i = 0; i < limit && frames < kFrames && !done(); ++i, ++frames) {
      ASSERT_EQ(QyFatalTextOf([&] { ASSERT_TRUE(run->Frames(1)); }), "") << desktop.debugText();
    }
  };
  // Once the game takes input, the player clicks the floor at (x, z).
  const auto click = [&](float x, float z) {
    until([&] { return Game().GetInputLockCountdown() == 0.0f; }, 120);
    if (frames + 4 > kFrames) return;
    ASSERT_TRUE(run->MoveMouseToWorld(x, 0.0f, z)) << x << " " << z;
    ASSERT_TRUE(run->Frames(1));
    ASSERT_TRUE(run->Click(0));
    frames += 3;
  };
  int changes = 0;
  std::uint64_t settled = 0;
  std::vector<std::uint64_t> arrivals;
  while (frames < kFrames && !HasFatalFailure()) {
    // A step away from the door of the set he is in, then through it.
    const std::string set = currentSet();
    const bool first = set == SampleInstallBuilder::kSet;
    const float* door = first ? SampleInstallBuilder::kDoor : SampleInstallBuilder::kSecondSetDoor;
    const float away[2] = {door[0], door[2] + (first ? -2.0f : 2.0f)};
    click(away[0], away[1]);
    until([&] { return std::hypot(heroAt().x - away[0], heroAt().z - away[1]) < 0.3f; }, 300);
    click(door[0], door[2]);
    until([&] { return currentSet() != set; }, 400);
    if (currentSet() == set) break;
    ++changes;
    if (changes == 1) {
      until([] { return false; }, 60);
      settled = HeldBytes();
    }
    // What each arrival in the first set holds, from the second on (the
    // first visits warm the caches up).
    if (changes >= 4 && currentSet() == SampleInstallBuilder::kSet) arrivals.push_back(HeldBytes());
  }
  ASSERT_FALSE(HasFatalFailure());
  until([] { return false; }, kFrames);
  const std::uint64_t after = HeldBytes();
  RecordProperty("set_changes", changes);
  RecordProperty("growth_bytes",
                 std::to_string(static_cast<std::int64_t>(after) - static_cast<std::int64_t>(settled)));
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_GE(changes, 4) << "the hero went to and fro through the doors";
  ASSERT_GT(settled, 0u);
  EXPECT_LE(after, settled + 1024 * 1024) << "grew by " << (after - settled) << " bytes";
  // A set left and entered again holds what it held the time before: a
  // change of set leaks nothing (the live heap counts to the byte; the
  // resident size in pages).
  ASSERT_GE(arrivals.size(), 2u);
  const std::uint64_t slack = CALVORN_ADDRESS_SANITIZER ? 4096 : 256 * 1024;
  EXPECT_LE(arrivals.back(), arrivals.front() + slack) << "grew by " << (arrivals.back() - arrivals.front())
                                                       << " bytes over " << arrivals.size() - 1 << " returns";
}

// The program on the OpenGL device (SDL's offscreen driver in CI): its
// frames run and the first frame that shows the set is read back from the
// device and kept as a picture in the test's folder.
class CalvornWholeGameGlTest : public WholeGameGlTest {};

TEST_F(CalvornWholeGameGlTest, TheFirstDrawnFrameIsReadBackAndKeptAsAPicture) {
  // The frame is drawn without antialiasing, which would blend the edges
  // into colours of no material: the settings file of the test's own
  // folders says so (a first run would pick antialiasing).
  platform::FileSettingsStore settings(platform::FileSettingsStore::LocateFromEnvironment());
  ASSERT_TRUE(
      settings.Save(platform::SettingsRoot::User, WindowedVideoSettingsWithoutAntialiasing(1024, 768)));
  platform::GpuPicture picture;
  QyMatrix44 viewProjection;
  const std::string fatal = Run(SampleInstallBuilder(), [&](WholeGameRun& run) {
    // The frame read is the first that shows the set as it stands: loaded,
    // out of the loading screen's veil and with the fade at rest.
    ASSERT_NO_FATAL_FAILURE(WholeGamePlayer(run).WaitUntilTheSetIsShown());
    desktop->gpu().ReadBackBuffer(picture);
    const QyNodePtr camera = QyCameraManager::Find()->GetCurrentCamera();
    viewProjection = static_cast<QySgCameraNode*>(camera.Get())->GetViewProjectionMatrix();
  });
  EXPECT_EQ(fatal, "");
  ASSERT_GT(picture.width, 0u);
  ASSERT_GT(picture.height, 0u);
  EXPECT_TRUE(WritePng((output / "CalvornWholeGame_first_frame.png").string(), picture.width, picture.height,
                       picture.bgra));
  // The set's cards and floor draw in their materials' plain colours over
  // the background the game clears to: every pixel is one of those, and the
  // player's card is in view.
  std::map<std::uint32_t, std::size_t> counts;
  for (std::size_t i = 0; i + 3 < picture.bgra.size(); i += 4) {
    const std::uint32_t rgb = picture.bgra[i] | (picture.bgra[i + 1] << 8) | (picture.bgra[i + 2] << 16);
    ++counts[rgb];
  }
  std::set<std::uint32_t> known = {0x000000u, SampleInstallBuilder::kFloorColour};
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
    known.insert(placed.colour);
  for (const auto& [rgb, count] : counts)
    EXPECT_TRUE(known.contains(rgb)) << std::hex << rgb << " x" << count;
  EXPECT_GT(counts[0x000000u], picture.bgra.size() / 4 / 4);
  // Each card's middle, and a bare stretch of floor, are drawn in their
  // colours where the set's camera projects them.
  auto colourAt = [&](float x, float y, float z) -> std::uint32_t {
    const float clip[4] = {x * viewProjection.m[0][0] + y * viewProjection.m[1][0] +
                               z * viewProjection.m[2][0] + viewProjection.m[3][0],
                           x * viewProjection.m[0][1] + y * viewProjection.m[1][1] +
                               z * viewProjection.m[2][1] + viewProjection.m[3][1],
                           0.0f,
                           x * viewProjection.m[0][3] + y * viewProjection.m[1][3] +
                               z * viewProjection.m[2][3] + viewProjection.m[3][3]};
    if (clip[3] <= 0.0f) return 0xFFFFFFFFu;
    const float px = (clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(picture.width);
    const float py = (1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(picture.height);
    if (px < 0.0f || py < 0.0f || px >= static_cast<float>(picture.width) ||
        py >= static_cast<float>(picture.height))
      return 0xFFFFFFFFu;
    const std::size_t i = (static_cast<std::size_t>(py) * picture.width + static_cast<std::size_t>(px)) * 4;
    return picture.bgra[i] | (picture.bgra[i + 1] << 8) | (picture.bgra[i + 2] << 16);
  };
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced) {
    SCOPED_TRACE(placed.name);
    EXPECT_EQ(colourAt(placed.at[0], placed.at[1] + SampleInstallBuilder::kCardHeight / 2, placed.at[2]),
              placed.colour);
  }
  EXPECT_EQ(colourAt(0.5f, 0.0f, 0.5f), SampleInstallBuilder::kFloorColour);
}

}  // namespace

#undef CALVORN_ADDRESS_SANITIZER
