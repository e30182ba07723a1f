// The typed parts of the walking characters: their bodies and animation
// folders, scene status, noise, saved tables, and the player's interaction
// scan.

#include "game/logic/ZORLogicObjectActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/input/ZORInputController.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInteractable.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// Gives the variable lines that each walker block in these tests starts from. The model name
// "model" is the one in the file paths `kOwnModel` and `kGlobalModel`, so listing or leaving out
// those files decides whether a walker has a model.
std::string WalkerWith(const std::string& extra) {
  return "\tS:\tloading_name_model = \"model\"\r\n\tI:\tscene_status = 0\r\n" + extra;
}

// The numbers go in as text with six decimals, so a distance of 0.5 is written as 0.500000 and
// loses nothing on the way. Callers append switches such as `is_interactable` through `extra`.
std::string Interactable(float distance, float height, const std::string& extra = "") {
  return "\tF:\tinteract_distance = " + std::to_string(distance) +
         "\r\n\tF:\tinteract_height = " + std::to_string(height) + "\r\n\tI:\tauto_route = 1\r\n" + extra;
}

// --- Bodies -------------------------------------------------------------------------------------

class ZORLogicObjectActorBodyTest : public ::testing::Test {
 protected:
  // One object of the type, made after the files are listed.
  XQObject* Make(const std::string& variables, std::int32_t type, const std::vector<std::string>& files) {
    // The old world is destroyed before the next one is built; assigning the new one alone would
    // construct it while the old one still existed.
    world.reset();
    // The world starts with the variables but no objects, so no body is made before the file list
    // is filled in.
    world = std::make_unique<GameLogicWorld>(GameObjectBlock("guard", variables),
                                             std::vector<std::pair<std::string, std::int32_t>>{});
    world->files.insert(files.begin(), files.end());
    world->Remake({{"guard", type}});
    // Objects are numbered from 10 in the order of the list, so the single guard is 10. Treat the
    // returned body as gone once `Make` runs again.
    return world->Object(10).GetGraphicsObject();
  }
  // The path can be null, which the cases with slashes in the set name rely on.
  static const char* Folder(XQObject* body) { return dynamic_cast<ZORActor*>(body)->GetAnimationPath(); }

  ScopedThrowingFatalReporter reporter;
  std::unique_ptr<GameLogicWorld> world;
};

constexpr const char* kOwnModel = "data/paris/graphics/objects/model/model.qpc";
constexpr const char* kGlobalModel = "data/global/graphics/objects/model/model.qpc";
// This file decides between the folders: with it listed, a guard's animations come from the
// section, and without it from global.
constexpr const char* kSectionStand = "data/paris/graphics/animations/guard/generic/IDLING\\STAND.QPC";
// Stands for the player's set, which characters without a model of their own fall back to.
constexpr const char* kSectionHollisStand = "data/paris/graphics/animations/hollis/generic/IDLING\\STAND.QPC";

// Each case lists just the files that exist, so the expected folder follows from them and the
// type. The first case has the model and the section's stand and gets PARIS; the second lacks the
// stand and gets GLOBAL. The partner case has the same files as the first, so its GLOBAL comes
// from the type alone.
TEST_F(ZORLogicObjectActorBodyTest, AnimationsComeFromTheSectionWhenItHasTheStandElseGlobal) {
  const struct {
    const char* what;
    std::int32_t type;
    std::vector<std::string> files;
    const char* folder;
  } cases[] = {
      {"own set in the section",
       0xF0006,
       {kOwnModel, kSectionStand},
       "DATA\\PARIS\\GRAPHICS\\ANIMATIONS\\GUARD\\GENERIC\\"},
      {"own set, no stand in the section",
       0xF0006,
       {kOwnModel},
       "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\GUARD\\GENERIC\\"},
      {"model only in global keeps its own set",
       0xF0006,
       {kGlobalModel, kSectionStand},
       "DATA\\PARIS\\GRAPHICS\\ANIMATIONS\\GUARD\\GENERIC\\"},
      {"no model anywhere: the player's set",
       0xF0006,
       {kSectionHollisStand},
       "DATA\\PARIS\\GRAPHICS\\ANIMATIONS\\HOLLIS\\GENERIC\\"},
      {"the partner always global",
       ZOR_LOBTYPE_PARTNER,
       {kOwnModel, kSectionStand},
       "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\GUARD\\GENERIC\\"},
      {"a partner without model: the player's set",
       ZOR_LOBTYPE_PARTNER,
       {kSectionHollisStand},
       "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\HOLLIS\\GENERIC\\"},
      {"the player keeps its own set",
       ZOR_LOBTYPE_PLAYER,
       {kSectionStand},
       "DATA\\PARIS\\GRAPHICS\\ANIMATIONS\\GUARD\\GENERIC\\"},
  };
  for (const auto& c : cases) {
    // Adds the case's description to a failure, as the folders alone do not tell which rule was
    // broken.
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(Folder(Make(WalkerWith(""), c.type, c.files)), c.folder);
  }
  // Set names from the data become paths only when plain.
  for (const char* name : {"../x", "a/b", "/x"}) {
    // All three names hold a slash: one climbs out of the folder, one goes deeper and one starts
    // at the root. The expected result is no path at all, not a cleaned-up one.
    EXPECT_EQ(Folder(Make(WalkerWith("\tS:\tloading_name_animations = \"" + std::string(name) + "\"\r\n"),
                          0xF0006, {kOwnModel})),
              nullptr)
        << name;
  }
  // A named animation set replaces the object's name.
  EXPECT_STREQ(Folder(Make(WalkerWith("\tS:\tloading_name_animations = \"cop\"\r\n"), 0xF0006, {kOwnModel})),
               "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\COP\\GENERIC\\");
}

// The radii 0.3 and 0.1 differ from each other and from the defaults 0.4 and 0.2, so swapped
// fields or an ignored variable would show.
TEST_F(ZORLogicObjectActorBodyTest, BodiesTakeTheRadiiTheSpheresAndThePlayerTheMoveInputs) {
  const std::string radii =
      "\tF:\tcolli_sphere_radius = 0.3\r\n\tF:\tcolli_sphere_radius_for_barriers = 0.1\r\n";
  auto* actor = dynamic_cast<ZORActorAgile*>(Make(WalkerWith(radii), 0xF0006, {kOwnModel}));
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(actor->GetCollisionSphereRadius(), 0.3f);
  EXPECT_EQ(actor->GetBarrierSphereRadius(), 0.1f);
  // This call destroys the world that `actor` came from, so `actor` must not be used from here on.
  // The player gets its body although no file is listed.
  auto* player = dynamic_cast<ZORActorAgilePlayer*>(
      Make(WalkerWith(radii + "\tI:\tnum_colli_spheres = 5\r\n"), ZOR_LOBTYPE_PLAYER, {}));
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->m_sphereCount, 5);
  EXPECT_EQ(player->GetCollisionSphereRadius(), 0.3f);
  ZORInputController& input = world->Input();
  // The addresses are compared, not the values: the body has to point at the input controller's
  // own slots to see the input change.
  EXPECT_EQ(player->m_moveAmountInput, &input.GetInput(ZORInputController::INPUT_MOVE_AMOUNT));
  EXPECT_EQ(player->m_moveHeadingInput, &input.GetInput(ZORInputController::INPUT_MOVE_ANGLE));
  // Without the variable: three spheres and the default radii.
  player = dynamic_cast<ZORActorAgilePlayer*>(Make(WalkerWith(""), ZOR_LOBTYPE_PLAYER, {}));
  EXPECT_EQ(player->m_sphereCount, 3);
  EXPECT_EQ(player->GetCollisionSphereRadius(), 0.4f);
  EXPECT_EQ(player->GetBarrierSphereRadius(), 0.2f);
}

// --- Scene status, noise, floor -----------------------------------------------------------------

class ZORLogicObjectActorTest : public ::testing::Test {
 protected:
  // Looked up again on each call instead of being kept, so the helpers follow whatever object 10
  // currently holds.
  ZORLogicObjectActor& Guard() { return *dynamic_cast<ZORLogicObjectActor*>(w.Object(10).GetTypedObject()); }
  ZORActorAgile& Body() { return *dynamic_cast<ZORActorAgile*>(Guard().GetGraphicObject()); }
  // Writes the variable only; the tests call `PerFrame` afterwards to carry the change to the
  // body.
  void SetSceneStatus(std::int32_t value) {
    w.Core().GetStateVariables()->SetValue("guard", "scene_status", XQ_NDT_INTEGER, &value,
                                           XQNDS_NOT_AN_ARRAY, nullptr, true);
  }

  // Declared before the world, so it is in place while the world is built and is removed only
  // after the world is destroyed.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("guard", WalkerWith("")), {{"guard", 0xF0006}}};
};

// The order matters: status 2 sets the mark first, so the 0 expected for status 1 shows that the
// mark is also cleared again. A negative status is fatal.
TEST_F(ZORLogicObjectActorTest, ARunningSceneMarksTheCharacterInScene) {
  SetSceneStatus(2);
  Guard().PerFrame();
  EXPECT_EQ(Body().m_inScene, 1u);
  SetSceneStatus(1);
  Guard().PerFrame();
  EXPECT_EQ(Body().m_inScene, 0u);
  SetSceneStatus(-1);
  EXPECT_EQ(QyFatalTextOf([&] { Guard().PerFrame(); }), "Assert failure: (sceneStatusInt >= 0)");
}

// Surface 3 shows the effect of speed: 0.09 gives no noise, 1.48 gives 2 and 2.0 gives 4. The rows
// at speed 0.5 show the effect of the floor: surfaces 8 and 1 are silent, 2 and 10 give 1, and 5
// gives 2.
TEST_F(ZORLogicObjectActorTest, NoiseFollowsTheFloorAndTheSpeed) {
  const struct {
    float speed;
    std::int32_t surface;
    float noise;
  } cases[] = {
      {0.0f, 3, 0.0f},  {0.09f, 3, 0.0f}, {0.5f, 8, 0.0f},  {0.5f, 1, 0.0f}, {0.5f, 2, 1.0f},
      {0.5f, 10, 1.0f}, {0.5f, 5, 2.0f},  {1.48f, 3, 2.0f}, {2.0f, 3, 4.0f}, {2.0f, 4, 3.0f},
  };
  for (const auto& c : cases) {
    Body().m_inContactWithFloor = 1;
    // The surface number sits in the top byte of the triangle's flags: surface 10 is stored as
    // 0x0A000000 and read back as 10.
    Body().m_floorTriangle.m_userData.m_flags = c.surface << 24;
    Body().m_currentSpeed = c.speed;
    EXPECT_EQ(Guard().GetNoiseLevel(), c.noise) << c.speed << " on " << c.surface;
    EXPECT_EQ(Guard().GetFloorSurface(), c.surface);
  }
  // With its own constants the walking band gives the floor's level itself.
  ZORCharacterConstantsEntry slow;
  // With these limits 0.5 lies above the creeping top speed of 0.3 and below the walking one of
  // 0.93. The same speed on surface 2 gave 1 in the table above and gives 2 here.
  slow.m_topSpeedCreeping = 0.3f;
  slow.m_topSpeedWalking = 0.93f;
  Body().SetCharacterConstants(&slow);
  Body().m_floorTriangle.m_userData.m_flags = 2 << 24;
  Body().m_currentSpeed = 0.5f;
  EXPECT_EQ(Guard().GetNoiseLevel(), 2.0f);
  // The body belongs to the fixture and outlives the local `slow`, so the entry is taken away
  // before the test ends.
  Body().SetCharacterConstants(nullptr);
  // Off the floor there is no surface.
  Body().m_inContactWithFloor = 0;
  // The triangle's flags still say surface 2, so the 0 comes from the missing contact and not from
  // the triangle.
  EXPECT_EQ(Guard().GetFloorSurface(), 0);
}

// --- Saved tables ------------------------------------------------------------------------------

TEST(ZORLogicObjectActorSaveTest, TheActorsFlagsAndThePlayersModeAndScanTimeRoundTrip) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(GameObjectBlock("hero", WalkerWith("")), {{"hero", ZOR_LOBTYPE_PLAYER}});
  auto& hero = *dynamic_cast<ZORLogicObjectActorPlayer*>(w.Object(10).GetTypedObject());
  hero.m_isRunning = 1;
  // A value other than 0 or 1 shows that the field is stored as a number and not reduced to a yes
  // or no.
  hero.m_isCreeping = 7;
  hero.SetPlayerLogicMode(ZOR_PLAYER_MODE_STATIC);
  XQLogic::SetLogicClock(10.0f);
  // The scan below needs a frame in which the processes ran; without this call the next scan time
  // would not move.
  w.Core().RunGameProcesses();
  hero.UpdateInteractables();  // the next scan at 10.1
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, hero.GetSaveItems(), &hero, "TYPEDLOB");
  const XQSaveGameImage image(save);
  const savedrecords::Bytes bytes = savedrecords::Data(image, number);
  // The record is four fields of four bytes each: running at 0, creeping at 4, the mode at 8 and
  // the next scan time at 12.
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(savedrecords::U32At(bytes, 0), 1u);
  EXPECT_EQ(savedrecords::U32At(bytes, 4), 7u);
  EXPECT_EQ(savedrecords::U32At(bytes, 8), 4u);
  // The scan at clock 10 put the next one at 10.1, and the record holds the difference, 10.1 - 10
  // = 0.1. The subtraction leaves a rounding error, hence the tolerance.
  EXPECT_NEAR(savedrecords::FloatAt(bytes, 12), 0.1f, 1e-5f);  // relative to the clock

  // Loading at another clock shows that the stored time is added to the current one: 50 + 0.1 =
  // 50.1. A time saved as an absolute value would come back as 10.1.
  XQLogic::SetLogicClock(50.0f);
  ZORLogicObjectActorPlayer loaded(&w.Object(10));
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "TYPEDLOB", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_isRunning, 1u);
  EXPECT_EQ(loaded.m_isCreeping, 7u);
  EXPECT_EQ(loaded.GetPlayerLogicMode(), ZOR_PLAYER_MODE_STATIC);
  EXPECT_NEAR(loaded.GetNextInteractUpdateTime(), 50.1f, 1e-4f);

  // The partner keeps the actor's table: its roaming is not saved.
  auto* actorItems = &ZORLogicObjectActor(&w.Object(10)).GetSaveItems();
  // Comparing addresses proves that both types hand out the very same table and not two tables
  // with equal contents.
  EXPECT_EQ(&ZORLogicObjectActorPartner(&w.Object(10)).GetSaveItems(), actorItems);
  // The logic clock is shared by the whole program, so it is put back for the tests that follow.
  XQLogic::SetLogicClock(0.0f);
}

// The values 1 and 10 are the ends of the accepted range, with 0 and 11 just outside it.
// 0xFFFFFFFF is the bit pattern of -1, so a check of the upper limit alone on a signed number
// would let it through.
TEST(ZORLogicObjectActorSaveTest, AModeOutsideOneToTenIsRefused) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(GameObjectBlock("hero", WalkerWith("")), {{"hero", ZOR_LOBTYPE_PLAYER}});
  for (const std::uint32_t mode : {0u, 11u, 12u, 0xFFFFFFFFu, 1u, 10u}) {
    ZORLogicObjectActorPlayer saved(&w.Object(10));
    XQSaveGame save(20);
    const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "TYPEDLOB");
    // Write the mode into the stored record.
    XQSaveGameImage image(save);
    // The image is changed in place after saving, because the setter refuses modes such as 11 and
    // so could not bring them into a save.
    auto* data = const_cast<std::uint8_t*>(savedrecords::Chunk(image, number)->GetData());
    // The mode starts at byte 8 of the record, lowest byte first: 11 becomes 0B 00 00 00.
    for (int i = 0; i < 4; ++i) data[8 + i] = static_cast<std::uint8_t>(mode >> (8 * i));
    ZORLogicObjectActorPlayer loaded(&w.Object(10));
    const bool valid = mode >= 1 && mode <= 10;
    EXPECT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "TYPEDLOB", number),
              valid ? XQSaveItems::kLoadOk : XQSaveItems::kLoadFailed)
        << mode;
  }
}

// --- The player's interaction scan -------------------------------------------------------------

// The player "hero" (10) at the origin facing z, and three crates (11-13)
// ahead of it.
class ZORLogicObjectActorPlayerScanTest : public ::testing::Test {
 protected:
  ZORLogicObjectActorPlayerScanTest() {
    map = &w.Logic().UseScriptedButtonMap();
    // The scan passes over inactive objects, so the crates are switched on first.
    for (std::uint32_t id = 11; id <= 13; ++id) Obj(id).SetActiveInSet(true);
    // The point ahead of the player is at z 0.5. That puts the crates 0.5, 0.9 and 1.1 away from
    // it, all within their reaches of 0.5, 2 and 2.
    Place(11, 0.0f, 1.0f);  // 0.5 from the point ahead of the player
    Place(12, 0.0f, 1.4f);
    Place(13, 0.0f, 1.6f);
    XQLogic::SetLogicClock(1.0f);
    w.Core().RunGameProcesses();
  }
  // The clock outlives the fixture, so each test hands it back at zero.
  ~ZORLogicObjectActorPlayerScanTest() override { XQLogic::SetLogicClock(0.0f); }

  // Static because `w` is initialised from it while the fixture is still under construction. Crate
  // "a" has the short reach, and only "c" is marked as always interactable.
  static std::string Variables() {
    return GameObjectBlock("hero", WalkerWith("")) + GameObjectBlock("a", Interactable(0.5f, 1.0f)) +
           GameObjectBlock("b", Interactable(2.0f, 1.0f)) +
           GameObjectBlock("c", Interactable(2.0f, 1.0f, "\tB:\tis_interactable_always = TRUE\r\n"));
  }
  ZORLogicObject& Obj(std::uint32_t id) { return w.Object(id); }
  ZORLogicObjectActorPlayer& Hero() {
    return *dynamic_cast<ZORLogicObjectActorPlayer*>(Obj(10).GetTypedObject());
  }
  // The identity matrix leaves the object unturned, and the height is always 0; a test that needs
  // another height sets its own transform.
  void Place(std::uint32_t id, float x, float z) {
    XQMatrix4 m;
    m.SetIdentity();
    m.pos = XQVector3(x, 0.0f, z);
    Obj(id).SetTransform(m);
  }
  // The names in the current map, in order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // The map is asked for on each call, so the names follow a switch to the point map, which
    // `map` does not.
    ZORInteractMapBase& current = *w.Logic().GetInteractMap();
    // A negative count would turn into a huge size when converted, so it is raised to 0 first.
    names.reserve(static_cast<std::size_t>(std::max(current.GetNumInteractables(), 0)));
    for (std::int32_t i = 0; i < current.GetNumInteractables(); ++i)
      names.emplace_back(current.GetInteractable(i).m_objectName);
    return names;
  }
  // Does nothing until a tenth of a second has passed since the last scan, so callers move the
  // clock on by more than that when they want a new list.
  void Scan(float clock) {
    XQLogic::SetLogicClock(clock);
    Hero().UpdateInteractables();
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{Variables(),
                   {{"hero", ZOR_LOBTYPE_PLAYER}, {"a", 0x21000C}, {"b", 0x21000C}, {"c", 0x21000C}}};
  // Points at the button map inside the world's logic and is not owned here.
  ScriptedButtonMap* map = nullptr;
};

using NameList = std::vector<std::string>;

TEST_F(ZORLogicObjectActorPlayerScanTest, ObjectsWithinReachAreAddedWithTheirSquaredDistance) {
  Scan(1.0f);
  ASSERT_EQ(Names(), (NameList{"a", "b", "c"}));
  // R = 0.5 compares plain distances: 0.5 passes, and hands 0.25 as R = 2 does.
  EXPECT_FLOAT_EQ(map->GetInteractable(0).m_distance, 0.25f);
  // Crate "b" is 1.4 - 0.5 = 0.9 from the point, and 0.9 squared is 0.81.
  EXPECT_FLOAT_EQ(map->GetInteractable(1).m_distance, 0.81f);
  EXPECT_EQ(map->GetInteractable(0).m_arrivalDistance, 0.5f);
  EXPECT_EQ(map->GetInteractable(0).m_heightOffset, 1.0f);
  EXPECT_NE(map->GetInteractable(0).m_routeTarget, nullptr);
  // Inactive objects, objects beyond reach or height, and the player itself are not.
  Obj(12).SetActiveInSet(false);
  // This puts "a" 0.51 from the point, just beyond its reach of 0.5.
  Place(11, 0.0f, 1.01f);
  Scan(2.0f);
  // Only "c" is left although the earlier scan had found all three, so a scan replaces the old
  // list instead of adding to it.
  EXPECT_EQ(Names(), (NameList{"c"}));
  Obj(12).SetActiveInSet(true);
  XQMatrix4 high;
  high.SetIdentity();
  // A height of 1.01 is just above the limit of 1.0 for "c", while its distance along z is
  // unchanged. "a" is still out of reach, so only "b" remains.
  high.pos = XQVector3(0.0f, 1.01f, 1.6f);
  Obj(13).SetTransform(high);
  Scan(3.0f);
  EXPECT_EQ(Names(), (NameList{"b"}));
}

TEST_F(ZORLogicObjectActorPlayerScanTest, ScansComeEveryTenthOfASecondAndOnlyInFramesThatRanTheProcesses) {
  Scan(1.0f);
  EXPECT_EQ(Names().size(), 3u);
  // Emptying the map by hand makes a skipped scan visible: the names stay away until a scan really
  // runs.
  map->Reset();
  Scan(1.05f);
  EXPECT_TRUE(Names().empty());
  // The mode change scans at once only when the time has come.
  Hero().SetPlayerLogicMode(ZOR_PLAYER_MODE_STATIC);
  EXPECT_TRUE(Names().empty());
  // The scan at 1.0 set the next one for 1.1, and reaching that time exactly is enough.
  XQLogic::SetLogicClock(1.1f);
  Hero().SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
  EXPECT_EQ(Names().size(), 3u);
  // A frame in which the processes did not run scans nothing.
  XQProcess process;
  // This player hangs on a process of its own outside the world, so emptying the world does not
  // remove it.
  ZORLogicObject lob(&process, "hero");
  lob.CreateTypedObject(ZOR_LOBTYPE_PLAYER);
  auto& hero = *dynamic_cast<ZORLogicObjectActorPlayer*>(lob.GetTypedObject());
  w.Remake({});
  w.Core().RunGameProcesses();
  XQLogic::SetLogicClock(5.0f);
  hero.UpdateInteractables();
  // The clock of 5 is well past the due time of 0, so an unchanged time means that the scan was
  // refused because of the frame and not because of the clock.
  EXPECT_EQ(hero.GetNextInteractUpdateTime(), 0.0f);
}

TEST_F(ZORLogicObjectActorPlayerScanTest, ModesDecideWhatTheMapsTake) {
  // The PDA, manuscript and city map empty the map.
  float clock = 1.0f;
  for (const std::int32_t mode : {ZOR_PLAYER_MODE_PDA, ZOR_PLAYER_MODE_MANUSCRIPT, ZOR_PLAYER_MODE_CITYMAP}) {
    // The clock moves a full second before the scan and again before the mode change, so neither
    // is held back by the tenth of a second.
    Scan(clock += 1.0f);
    ASSERT_EQ(Names().size(), 3u);
    XQLogic::SetLogicClock(clock += 1.0f);
    Hero().SetPlayerLogicMode(mode);  // scans at once
    EXPECT_TRUE(Names().empty()) << mode;
    // The clock has not moved since the last scan, so this change does not refill the map; the
    // scan of the next round does.
    Hero().SetPlayerLogicMode(ZOR_PLAYER_MODE_FREE_ROAMING);
  }
  // Indisposed: the button map takes only what is always interactable...
  XQLogic::SetLogicClock(20.0f);
  Hero().SetPlayerLogicMode(ZOR_PLAYER_MODE_INDISPOSED);
  EXPECT_EQ(Names(), (NameList{"c"}));
  // ...the point map everything, unselected.
  w.Logic().UsePointInteractMap();
  Scan(21.0f);
  EXPECT_EQ(Names(), (NameList{"a", "b", "c"}));
  // On the button map the same crate had 0.25; the point map gets 0 instead of a measured
  // distance.
  EXPECT_EQ(w.Logic().GetInteractMap()->GetInteractable(0).m_distance, 0.0f);
  // A mode beyond the ten is fatal and not taken.
  EXPECT_EQ(QyFatalTextOf([&] { Hero().SetPlayerLogicMode(11); }),
            "Assert failure: (logicMode < ZOR_PLAYER_MODE_NUM_MODES)");
  EXPECT_EQ(Hero().GetPlayerLogicMode(), ZOR_PLAYER_MODE_INDISPOSED);
}

// Each scan hands the map a selected flag for each object it adds, and `selections` records these
// flags in the order a, b, c.
TEST_F(ZORLogicObjectActorPlayerScanTest, ThePreviouslySelectedObjectKeepsTheSelection) {
  Scan(1.0f);
  EXPECT_EQ(map->selections, (std::vector<bool>{true, true, true}));  // nothing selected before
  map->SetCurrentName(1);                                             // "b" is selected
  // Drops the flags of the first scan, so the comparison below sees the second one alone.
  map->selections.clear();
  Scan(2.0f);
  // Before it: selected; it: selected; after it: not.
  EXPECT_EQ(map->selections, (std::vector<bool>{true, true, false}));
}

// The cursor never picks an object that is not for use (its logic object
// is not kept), so the point map has no use for it; a set may place more
// such objects than the map has places (128), which would stop the game.
TEST(ZORLogicObjectActorPlayerPointScanTest, ThePointMapTakesTheObjectsForUseOfASetFullerThanItsPlaces) {
  ScopedThrowingFatalReporter reporter;
  std::string variables = GameObjectBlock("hero", WalkerWith(""));
  std::vector<std::pair<std::string, std::int32_t>> objects{{"hero", ZOR_LOBTYPE_PLAYER}};
  for (int i = 0; i < 140; ++i) {
    const std::string name = "p" + std::to_string(i);
    // Number 130 comes after more than 128 objects, so it can be found only if those not for use
    // take up no places.
    const bool forUse = i == 5 || i == 130;
    variables +=
        GameObjectBlock(name, Interactable(2.0f, 1.0f, forUse ? "" : "\tB:\tis_interactable = FALSE\r\n"));
    objects.emplace_back(name, 0x21000C);
  }
  GameLogicWorld w(variables, objects);
  w.Logic().UsePointInteractMap();
  // The 140 objects follow the player, which is 10, and so have the ids 11 to 150.
  for (std::uint32_t id = 11; id <= 150; ++id) w.Object(id).SetActiveInSet(true);
  w.Core().RunGameProcesses();
  XQLogic::SetLogicClock(1.0f);
  auto& hero = *dynamic_cast<ZORLogicObjectActorPlayer*>(w.Object(10).GetTypedObject());
  // An empty text means that no fatal error was raised during the scan.
  EXPECT_EQ(QyFatalTextOf([&] { hero.UpdateInteractables(); }), "");
  const ZORInteractMapBase& map = *w.Logic().GetInteractMap();
  ASSERT_EQ(map.GetNumInteractables(), 2);
  EXPECT_STREQ(map.GetInteractable(0).m_objectName, "p5");
  EXPECT_STREQ(map.GetInteractable(1).m_objectName, "p130");
  XQLogic::SetLogicClock(0.0f);
}

// The crate is 0.9 from the point and at the player's height, within its limits of 2 and 1, so the
// angle alone decides between the two rounds.
TEST(ZORLogicObjectActorPlayerScanAngleTest, AnInteractAngleLimitsTheApproach) {
  // "b" faces along z 1.4 ahead of the player, so the way from it to the
  // point ahead of the player is 180 degrees from its facing: a full circle
  // lets it in, a quarter does not.
  ScopedThrowingFatalReporter reporter;
  for (const float angle : {360.0f, 90.0f}) {
    GameLogicWorld w(
        GameObjectBlock("hero", WalkerWith("")) +
            GameObjectBlock(
                "b", Interactable(2.0f, 1.0f, "\tF:\tinteract_angle = " + std::to_string(angle) + "\r\n")),
        {{"hero", ZOR_LOBTYPE_PLAYER}, {"b", 0x21000C}});
    ScriptedButtonMap& button = w.Logic().UseScriptedButtonMap();
    w.Object(11).SetActiveInSet(true);
    XQMatrix4 m;
    m.SetIdentity();
    m.pos = XQVector3(0.0f, 0.0f, 1.4f);
    w.Object(11).SetTransform(m);
    w.Core().RunGameProcesses();
    XQLogic::SetLogicClock(1.0f);
    dynamic_cast<ZORLogicObjectActorPlayer*>(w.Object(10).GetTypedObject())->UpdateInteractables();
    EXPECT_EQ(button.GetNumInteractables(), angle == 360.0f ? 1 : 0) << angle;
    XQLogic::SetLogicClock(0.0f);
  }
}

TEST(ZORLogicObjectActorPlayerTest, InteractPositionsAreHeadsOfCharactersAndPlacesOfOthers) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(GameObjectBlock("hero", WalkerWith("")) + GameObjectBlock("guard", WalkerWith("")) +
                       GameObjectBlock("crate", ""),
                   {{"hero", ZOR_LOBTYPE_PLAYER}, {"guard", 0xF0006}, {"crate", 0x21000C}});
  FakeBoneModel head;
  // Bone 5000 serves as the head here. Its place differs from the object's own in all three
  // coordinates, so the two sources cannot be confused.
  head.AddBone(5000, XQVector3(1.0f, 1.7f, 2.0f));
  FakeBoneModel headless;
  XQVector3 at;
  // Starts at a value that no case expects, so a first call that left the offset unwritten would
  // show.
  float offset = -9.0f;
  XQMatrix4 m;
  m.SetIdentity();
  m.pos = XQVector3(4.0f, 0.0f, 5.0f);
  w.Object(11).SetTransform(m);
  // Naming the base class calls its version directly and passes by any override in the body's own
  // type.
  w.Object(11).GetGraphicsObject()->XQObject::SetModel(&head);
  ZORLogicObjectActorPlayer::GetInteractPosition(at, offset, w.Object(11));
  EXPECT_EQ(at, XQVector3(1.0f, 1.7f, 2.0f));
  EXPECT_EQ(offset, 0.3f);
  w.Object(11).GetGraphicsObject()->XQObject::SetModel(&headless);
  ZORLogicObjectActorPlayer::GetInteractPosition(at, offset, w.Object(11));
  // Without the head bone the position falls back to the object's place, but the offset stays that
  // of a character, 0.3; the crate below gets 0.
  EXPECT_EQ(at, XQVector3(4.0f, 0.0f, 5.0f));
  EXPECT_EQ(offset, 0.3f);
  // The fake models are declared after the world and are destroyed before it, so the body has to
  // let go of them first.
  w.Object(11).GetGraphicsObject()->XQObject::SetModel(nullptr);
  w.Object(12).SetTransform(m);
  ZORLogicObjectActorPlayer::GetInteractPosition(at, offset, w.Object(12));
  EXPECT_EQ(at, XQVector3(4.0f, 0.0f, 5.0f));
  EXPECT_EQ(offset, 0.0f);
}

}  // namespace
