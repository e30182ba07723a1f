#include "game/interface/ZORCursorPick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/GameLogicWorld.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/objectmanager/XQObject.h"

namespace {

TEST(ZORCursorPickTest, TakesTheRaysFirstThreeComponentsOrNone) {
  ZORCursorPick& pick = ZORCursorPick::Instance();
  EXPECT_EQ(&pick, &ZORCursorPick::Instance());
  const ZORCursorPick::Ray ray{QyVector4(1.0f, 2.0f, 3.0f, 9.0f), QyVector4(0.0f, -1.0f, 0.5f, 9.0f)};
  pick.SetRay(&ray);
  EXPECT_TRUE(pick.IsRayValid());
  EXPECT_EQ(pick.GetRayOrigin().x, 1.0f);
  EXPECT_EQ(pick.GetRayOrigin().y, 2.0f);
  EXPECT_EQ(pick.GetRayOrigin().z, 3.0f);
  EXPECT_EQ(pick.GetRayDirection().y, -1.0f);
  EXPECT_EQ(pick.GetRayDirection().z, 0.5f);
  pick.SetRay(nullptr);
  EXPECT_FALSE(pick.IsRayValid());
  // The last ray is kept, only marked invalid.
  EXPECT_EQ(pick.GetRayOrigin().z, 3.0f);
  pick.ResetForTest();
}

// A quad of two triangles a-b-c and a-c-d (counter-clockwise seen from the
// side its normal faces).
CollisionMeshBuilder Quad(const QyVector3& a, const QyVector3& b, const QyVector3& c, const QyVector3& d,
                          std::uint32_t flags = 0, bool withTable = true) {
  CollisionMeshBuilder builder;
  builder.Triangle(a, b, c);
  builder.Triangle(a, c, d);
  if (withTable) builder.Channel(ZORCursorPick::kSurfaceFlagsTable, {flags, flags});
  return builder;
}

// The floor: y = 0 from (0, 0, 0) to (1, 0, 1), facing up.
CollisionMeshBuilder Floor(std::uint32_t flags = 0, bool withTable = true) {
  return Quad(QyVector3(0, 0, 0), QyVector3(0, 0, 1), QyVector3(1, 0, 1), QyVector3(1, 0, 0), flags,
              withTable);
}

// A wall at z = -1 from x 0 to 1 and y 0 to 3, facing +z (away from the
// camera) or -z (towards it).
CollisionMeshBuilder Wall(bool facingCamera, std::uint32_t flags = 0) {
  const QyVector3 a(0, 0, -1), b(1, 0, -1), c(1, 3, -1), d(0, 3, -1);
  return facingCamera ? Quad(a, d, c, b, flags) : Quad(a, b, c, d, flags);
}

// A set of mesh bodies over the real physics manager, each attached to an
// entity with its definition and its link to the framework; the logic world
// gives the player ("hero"), an interactable object ("door") and one that is
// not ("crate").
class ZORCursorPickSetTest : public ::testing::Test {
 protected:
  ZORCursorPickSetTest() { ZORCursorPick::Instance().ResetForTest(); }
  ~ZORCursorPickSetTest() override {
    ZORCursorPick::Instance().ResetForTest();
    for (const QyNodePtr& body : bodies) physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(body.Get()));
    bodies.clear();
    physics.Shutdown();
  }

  // A body of the mesh at `world`; its entity's definition is named `uid`
  // and its link carries `owner` and `tag`.
  QySgEntityNode* Body(CollisionMeshBuilder builder, const QyMatrix44& world = QyMatrix44(),
                       XQLogicObject* owner = nullptr, const char* uid = "QyEntity_Uid_Floor",
                       std::int32_t tag = 0) {
    meshes.push_back(LoadCollisionMesh(builder.Build()));
    auto* body = new QySgRigidBodyNode;
    bodies.emplace_back(body);
    body->Setup(QyVector3(), QyVector3(), AsMesh(meshes.back()), 0.0f, 0.5f, 0.5f);
    *body->GetWorldMatrixForWrite() = world;
    auto* entity = new QySgEntityNode;
    entities.emplace_back(entity);
    auto* definition = new QyDefCollisionNode;
    definitions.emplace_back(definition);
    definition->SetName(uid);
    entity->SetDefinition(definition);
    auto* link = new XQInstanceUserData;
    link->m_value = owner;
    link->m_tag = tag;
    entity->SetUserData(link);
    body->SetAttachedNode(entity);
    physics.AddRigidBody(body);
    return entity;
  }
  // A valid ray from `from` through `to`.
  static void Aim(const QyVector3& from, const QyVector3& to) {
    QyVector3 direction = to - from;
    direction.Normalise();
    const ZORCursorPick::Ray ray{QyVector4(from.x, from.y, from.z, 1.0f),
                                 QyVector4(direction.x, direction.y, direction.z, 0.0f)};
    ZORCursorPick::Instance().SetRay(&ray);
  }
  static void AimDown(float x = 0.5f, float z = 0.5f) { Aim(QyVector3(x, 10, z), QyVector3(x, 0, z)); }
  // A fresh step's pick.
  static bool Pick(XQVector3& point) {
    ZORCursorPick::Instance().ClearComputed();
    return ZORCursorPick::Instance().Pick(point);
  }

  GameLogicWorld w{GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n") +
                       GameObjectBlock("crate", "\tB:\tis_interactable = FALSE\r\n"),
                   {{"hero", ZOR_LOBTYPE_PLAYER}, {"door", 0}, {"crate", 0}}};
  ZORLogicObject& Hero() { return w.Object(10); }
  ZORLogicObject& Door() { return w.Object(11); }
  ZORLogicObject& Crate() { return w.Object(12); }

  QyPhysicsManager physics;
  std::vector<QyNodePtr> meshes;
  std::vector<QyNodePtr> bodies;
  std::vector<QyNodePtr> entities;
  std::vector<QyNodePtr> definitions;
};

TEST_F(ZORCursorPickSetTest, AFloorIsPickedWithItsPlaceAndObject) {
  QySgEntityNode* floor = Body(Floor(), QyMatrix44(), &Door(), "QyEntity_Uid_Floor", 7);
  AimDown(0.25f, 0.75f);
  XQVector3 point(9, 9, 9);
  ZORCursorPick& pick = ZORCursorPick::Instance();
  ASSERT_TRUE(Pick(point));
  // Flags 0: lifted 0.05 along the surface's normal.
  EXPECT_NEAR(point.x, 0.25f, 1e-5f);
  EXPECT_NEAR(point.y, 0.05f, 1e-5f);
  EXPECT_NEAR(point.z, 0.75f, 1e-5f);
  EXPECT_EQ(pick.GetHitFlags(), 0u);
  EXPECT_EQ(pick.GetHitTag(), 7);
  EXPECT_EQ(pick.GetHitLogicObject(), &Door());
  EXPECT_EQ(pick.GetHitNode().Get(), floor);
  EXPECT_STREQ(pick.GetHitDefinitionNode()->GetName(), "QyEntity_Uid_Floor");
  // A flat floor has no extent in y: v is 0, never 0/0.
  EXPECT_NEAR(pick.GetHitCoordinates().x, 0.25f, 1e-5f);
  EXPECT_EQ(pick.GetHitCoordinates().y, 0.0f);
  EXPECT_NEAR(pick.GetHitCoordinates().z, 0.75f, 1e-5f);
  float u = 0.0f;
  float v = 0.0f;
  pick.GetScreenCoordinates(u, v);
  EXPECT_EQ(u, -1.0f);
  EXPECT_EQ(v, -1.0f);
  // The map finds the hot spot of the picked object, by name in any case.
  class Map final : public ZORInteractMapBase {
   public:
    void SetObject(const char* name) { m_currentObjectName = name; }
  } map;
  ZORInteractable spot;
  spot.m_stateName = "LAMP";
  map.AddInteractable(spot, false);
  EXPECT_EQ(pick.FindInteractable(map), -1);
  spot.m_stateName = "DOOR";
  map.AddInteractable(spot, false);
  EXPECT_EQ(pick.FindInteractable(map), 1);
  // The map's current hot spot holds on to the picked node while an object
  // is current.
  map.SetCurrent(0);
  EXPECT_EQ(map.GetHeldNode().Get(), nullptr);
  map.SetObject(spot.m_stateName);
  map.SetCurrent(1);
  EXPECT_EQ(map.GetHeldNode().Get(), floor);
  map.ClearCurrent();
  EXPECT_EQ(map.GetHeldNode().Get(), nullptr);
  // The back-face switch of the meshes is left as it was.
  EXPECT_EQ(QyCollObject_Mesh::GetCollectorFlags(), 0u);
}

TEST_F(ZORCursorPickSetTest, ThePickedBodyNamesThePlacedObjectItsLinkNames) {
  XQObject box;
  QySgEntityNode* entity = Body(Floor());
  dynamic_cast<XQInstanceUserData*>(entity->GetUserData())->m_ownerObject = &box;
  XQVector3 point;
  ASSERT_FALSE(Pick(point)) << "no ray yet";
  EXPECT_EQ(ZORCursorPick::Instance().GetHitObject(), nullptr);
  AimDown();
  ASSERT_TRUE(Pick(point));
  EXPECT_EQ(ZORCursorPick::Instance().GetHitObject(), &box);
  // A miss names nothing, though the node picked last is kept.
  Aim(QyVector3(0.5f, 10, 0.5f), QyVector3(0.5f, 20, 0.5f));
  ASSERT_FALSE(Pick(point));
  EXPECT_EQ(ZORCursorPick::Instance().GetHitObject(), nullptr);
}

TEST_F(ZORCursorPickSetTest, OneCastPerStepUntilTheNextClear) {
  Body(Floor());
  AimDown();
  XQVector3 point;
  ASSERT_TRUE(Pick(point));
  // The world changes: the kept answer stands until the next step.
  physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(bodies[0].Get()));
  XQVector3 again;
  std::uint32_t flags = 1;
  EXPECT_TRUE(ZORCursorPick::Instance().Pick(again, flags));
  EXPECT_EQ(again.y, point.y);
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(Pick(again));
  physics.AddRigidBody(static_cast<QySgRigidBodyNode*>(bodies[0].Get()));
  // An invalid ray hits nothing and leaves the last hit point.
  ZORCursorPick::Instance().SetRay(nullptr);
  XQVector3 kept(3, 3, 3);
  EXPECT_FALSE(Pick(kept));
  EXPECT_EQ(kept.y, point.y);
}

TEST_F(ZORCursorPickSetTest, ABackFacingWallIsSkippedForTheFloorBehindIt) {
  Body(Floor(0x2000));
  Body(Wall(false));
  const QyVector3 eye(0.5f, 2.0f, -2.0f);
  Aim(eye, QyVector3(0.5f, 0.0f, 0.5f));
  XQVector3 point;
  ASSERT_TRUE(Pick(point));
  EXPECT_NEAR(point.z, 0.5f, 1e-4f);
  // Bit 13: lifted only 0.01.
  EXPECT_NEAR(point.y, 0.01f, 1e-4f);
  EXPECT_EQ(ZORCursorPick::Instance().GetHitFlags(), 0x2000u);
  // Facing the camera, the wall is what the cursor shows.
  physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(bodies.back().Get()));
  bodies.pop_back();
  Body(Wall(true));
  ASSERT_TRUE(Pick(point));
  EXPECT_NEAR(point.z, -1.0f - 0.05f, 1e-4f);
  EXPECT_NEAR(ZORCursorPick::Instance().GetHitCoordinates().y, 1.0f - 1.2f / 3.0f, 1e-4f);
}

TEST_F(ZORCursorPickSetTest, SurfaceFlagsDecideWhatMayBePicked) {
  struct Case {
    std::uint32_t flags;
    bool backFace;
    bool picked;
  };
  const Case cases[] = {
      {0x0, false, true},     {0x40, false, false},         {0x80, false, false}, {0x100, false, false},
      {0x400, false, false},  {0x8000, false, false},       {0x840, false, true}, {0x800, false, true},
      {0x40000, false, true}, {0x40000, true, false},       {0x0, true, true},    {0x10000, false, true},
      {0x8c0, false, true},   {0x40 | 0x100, false, false},
  };
  for (const Case& c : cases) {
    // A floor turned over (half a turn about z) is seen from its back.
    QyMatrix44 world;
    if (c.backFace) {
      world.m[0][0] = -1.0f;
      world.m[1][1] = -1.0f;
      world.m[3][0] = 1.0f;
    }
    Body(Floor(c.flags), world);
    AimDown();
    XQVector3 point;
    EXPECT_EQ(Pick(point), c.picked) << std::hex << c.flags << " back face " << c.backFace;
    if (c.picked) {
      EXPECT_EQ(ZORCursorPick::Instance().GetHitFlags(), c.flags);
    }
    physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(bodies.back().Get()));
    bodies.pop_back();
  }
}

TEST_F(ZORCursorPickSetTest, ThePlayersOwnBodyIsNeverPicked) {
  QyMatrix44 above;
  above.m[3][1] = 1.0f;
  Body(Floor(), above, &Hero());
  Body(Floor(0, false));
  AimDown();
  XQVector3 point;
  ASSERT_TRUE(Pick(point));
  EXPECT_NEAR(point.y, 0.05f, 1e-5f);
  // A triangle without a flags table gives flags 0.
  EXPECT_EQ(ZORCursorPick::Instance().GetHitFlags(), 0u);
}

TEST_F(ZORCursorPickSetTest, AnObjectThatIsNotInteractableGivesOnlyItsTag) {
  QySgEntityNode* floor = Body(Floor(), QyMatrix44(), &Door(), "QyEntity_Uid_Floor", 1);
  AimDown();
  XQVector3 point;
  ASSERT_TRUE(Pick(point));
  QyMatrix44 above;
  above.m[3][1] = 1.0f;
  Body(Floor(), above, &Crate(), "QyEntity_Uid_Crate", 5);
  ASSERT_TRUE(Pick(point));
  ZORCursorPick& pick = ZORCursorPick::Instance();
  EXPECT_NEAR(point.y, 1.05f, 1e-5f);
  EXPECT_EQ(pick.GetHitTag(), 5);
  EXPECT_EQ(pick.GetHitLogicObject(), nullptr);
  EXPECT_EQ(pick.GetHitDefinitionNode().Get(), nullptr);
  EXPECT_EQ(pick.GetHitNode().Get(), floor);
  pick.Clear();
  EXPECT_EQ(pick.GetHitNode().Get(), nullptr);
  EXPECT_FALSE(pick.IsComputed());
}

TEST_F(ZORCursorPickSetTest, TheDeviceScreenGivesTheCursorsPlaceOnIt) {
  // The device's screen: a quad from (-1, 0) to (1, 2) in x and y, facing the
  // camera at z = 5, turned into place by its entity.
  QyMatrix44 world;
  world.m[3][2] = 5.0f;
  Body(Quad(QyVector3(-1, 0, 0), QyVector3(-1, 2, 0), QyVector3(1, 2, 0), QyVector3(1, 0, 0)), world, nullptr,
       "qyentity_uid_pdaentity");
  struct Case {
    float x, y, u, v;
  };
  const Case cases[] = {{0.0f, 1.0f, 0.5f, 0.5f}, {-0.5f, 1.5f, 0.25f, 0.25f}, {0.9f, 0.1f, 0.95f, 0.95f}};
  for (const Case& c : cases) {
    Aim(QyVector3(c.x, c.y, 0.0f), QyVector3(c.x, c.y, 5.0f));
    XQVector3 point;
    ASSERT_TRUE(Pick(point));
    float u = 0.0f;
    float v = 0.0f;
    ZORCursorPick::Instance().GetScreenCoordinates(u, v);
    EXPECT_NEAR(u, c.u, 1e-4f) << c.x << ", " << c.y;
    EXPECT_NEAR(v, c.v, 1e-4f) << c.x << ", " << c.y;
  }
}

}  // namespace
