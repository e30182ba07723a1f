/*
 * Tests the object manager for sets from loading to collision. The plain tests feed LoadSet an
 * in-memory set file through a fake platform and look at what the path finder, box puzzles, roam
 * points, birds and centrifuge hold before and after DeleteSet. The query tests share a fixture
 * with one small floor in a physics world, and send lines and spheres at it through the manager's
 * query methods; Record and Stop stand in for report callbacks that let a query go on or end it.
 * Misuse is checked by catching the text of the fatal error. The last test calls the collision
 * callback directly, with no physics world.
 */
#include "game/objectmanager/ZORObjectManagerForSets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QySgTransformNode.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/effects/QySgJovCentrifugeConfigFile.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "tests/support/CentrifugeConfigWriter.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetLoadingPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevelMathematical.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

namespace {

// Only an extension of the file name itself is cut, and only the last one: "x.y.set" keeps "x.y",
// while the dot in the folder "sets.d" must survive because the file "x" has no extension. Both
// slash kinds are covered, and a bare file name gets no folder.
TEST(ZORObjectManagerForSetsTest, PathFilesLieBesideTheSetFile) {
  const struct {
    const char* set;
    const char* walk;
    const char* fly;
  } cases[] = {
      {"data\\sets\\x.set", "data\\sets\\x.path", "data\\sets\\x_fly.path"},
      {"c:/sets/x.y.set", "c:/sets/x.y.path", "c:/sets/x.y_fly.path"},
      {"x.set", "x.path", "x_fly.path"},
      {"sets.d/x", "sets.d/x.path", "sets.d/x_fly.path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(ZORObjectManagerForSets::WalkPathFile(c.set), c.walk);
    EXPECT_EQ(ZORObjectManagerForSets::FlightPathFile(c.set), c.fly);
  }
}

// The platform holds nothing but the set file, so the test also shows that a set loads without its
// path files: the names are recorded and the set still becomes ready.
TEST(ZORObjectManagerForSetsTest, LoadSetLoadsPathsThenTheSetThenPuzzlesAndRoamPoints) {
  SetLoadingPlatform platform;
  platform.files["sets/x.set"] = SetImageBuilder::Minimal().Build();
  ZORObjectManagerForSets objects;
  objects.LoadSet("x", "sets/x.set");
  EXPECT_EQ(ZORPathFinder::Instance().GetWalkPathFile(), "sets/x.path");
  EXPECT_FLOAT_EQ(ZORPathFinder::Instance().GetNodeRadius(), 0.15f);
  EXPECT_EQ(objects.GetBirdManager().GetFlightPathFile(), "sets/x_fly.path");
  ASSERT_TRUE(objects.IsSetReady());
  EXPECT_EQ(objects.GetBoxPuzzleManager().GetSet(), &objects.GetSetImage());
  EXPECT_EQ(objects.GetBoxPuzzleManager().GetObjectManager(), &objects);
  EXPECT_EQ(objects.GetRoamPointList().GetCount(), 0u);

  // The cut-scene loader is a single instance shared by the whole process, so its time may already
  // be above zero. The test therefore compares against the starting value plus 0.25, while the
  // bird manager belongs to this object manager and starts at 0.
  const float cutscenes = ZORAnimCutsceneLoader::Instance().GetUpdatedTime();
  objects.Update(0.25f, XQVector3(0, 0, 0));
  EXPECT_FLOAT_EQ(objects.GetBirdManager().GetUpdatedTime(), 0.25f);
  EXPECT_FLOAT_EQ(ZORAnimCutsceneLoader::Instance().GetUpdatedTime(), cutscenes + 0.25f);

  // Deleting the set must also break the box puzzles' pointer to the set image, which would
  // otherwise point at data that has gone.
  objects.DeleteSet();
  EXPECT_FALSE(objects.HasSetData());
  EXPECT_EQ(objects.GetBoxPuzzleManager().GetSet(), nullptr);
  EXPECT_EQ(objects.GetRoamPointList().GetCapacity(), 0u);
}

// The configuration is held statically by the centrifuge class, not by the manager, so each load
// also checks that DeleteSet clears it. Without that, one case could pass on the configuration
// left by the one before.
TEST(ZORObjectManagerForSetsTest, ASetThatPlacesACentrifugeConfiguresItFromTheFileBesideTheSet) {
  HeadlessEngine engine;
  SetLoadingPlatform platform;
  platform.files["sets/x.set"] = SetImageBuilder::Minimal().Build();
  const QyJovCentrifugeConfig example = CentrifugeConfigWriter::Example();
  const std::vector<std::uint8_t> good = CentrifugeConfigWriter(example).Bytes("\r\n");
  // Runs one full load and delete with the given centrifuge file, or with none when the pointer is
  // null, and returns the configured entity or "(none)". The old file is erased first so that a
  // null case does not find the file of an earlier call.
  const auto load = [&](const std::vector<std::uint8_t>* file) {
    platform.files.erase("sets/x_centrifuge.txt");
    if (file) platform.files["sets/x_centrifuge.txt"] = *file;
    ZORObjectManagerForSets objects;
    objects.LoadSet("x", "sets/x.set");
    const QyJovCentrifugeConfig* config = QySgJovCentrifuge::GetConfiguration();
    // Copies the name while the configuration still exists; DeleteSet below drops it, and the
    // pointer must not be read after that.
    std::string entity = config ? config->m_strEntity : "(none)";
    objects.DeleteSet();
    EXPECT_EQ(QySgJovCentrifuge::GetConfiguration(), nullptr) << "the set's configuration goes with it";
    return entity;
  };
  // No centrifuge in the set's scenes: the file is not looked at.
  EXPECT_EQ(load(&good), "(none)");
  // A valid file was present, so an empty result alone would not show that it was skipped; the
  // debug output must not mention it either.
  EXPECT_EQ(engine.Platform().debugText().find("centrifuge"), std::string::npos);

  // From here on the effects manager holds a centrifuge node, which makes the same load go on to
  // read the configuration file.
  QyNodePtr centrifuge(new QySgJovCentrifuge);
  QySfxManager::Find()->AppendSgNode(static_cast<QySgNode*>(centrifuge.Get()));
  EXPECT_EQ(load(&good), example.m_strEntity);
  // The file cut short in the first preset's line.
  std::string cutText;
  for (const std::string& line : CentrifugeConfigWriter(example).Lines()) cutText += line + "\n";
  cutText.resize(cutText.find("preset0") + 15);
  const std::vector<std::uint8_t> cut(cutText.begin(), cutText.end());
  std::vector<std::uint8_t> large = good;
  // Pads the valid text with spaces to one byte over the limit, so the size is what gets it
  // refused.
  large.resize(QySgJovCentrifugeConfigFile::kMaxBytes + 1, ' ');
  const struct {
    const char* what;
    const std::vector<std::uint8_t>* file;
    const char* report;
  } refused[] = {
      {"missing", nullptr, "is missing"},
      {"cut short", &cut, "is refused: line 5: fewer than 18 numbers"},
      {"too large", &large, "is larger than 65536 bytes"},
  };
  // A refused file is not fatal: the load finishes, no configuration is set, and the reason goes
  // to the debug output.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(c.file), "(none)");
    const std::string text = engine.Platform().debugText();
    // Searches for the file name together with the case's own wording, so a message left by an
    // earlier case cannot satisfy it.
    EXPECT_NE(text.find("\"sets/x_centrifuge.txt\" " + std::string(c.report)), std::string::npos) << text;
  }
  // Undoes the AppendSgNode above while the handle still keeps the node alive.
  QySfxManager::Find()->RemoveSgNode(static_cast<QySgNode*>(centrifuge.Get()));
}

// Writes its name to a shared log when drawn, so that the log shows both which objects were drawn
// and in what order. The log is held by reference and must outlive the object.
class NamedObject : public XQObject {
 public:
  NamedObject(std::vector<std::string>& log, std::string name, int priority)
      : m_log(log), m_name(std::move(name)) {
    m_renderingPriority = priority;
  }
  void Render(XQRenderer*) override { m_log.push_back(m_name); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// The priorities sit on the edges of the two ranges. -10,000,000 and 10,000,000 are each one step
// outside and must not be drawn; 999 ends the first range and 1,000 begins the second, so both
// appear, once each and in that order.
TEST(ZORObjectManagerForSetsTest, RenderObjectsDrawsTwoRangesAndNoSectors) {
  SetLoadingPlatform platform;
  platform.files["sets/x.set"] = SetImageBuilder::Minimal().Build();
  ZORObjectManagerForSets objects;
  objects.LoadSet("x", "sets/x.set");
  NamedObject low(platform.log, "low", -10000000);
  NamedObject minus(platform.log, "minus", -5);
  NamedObject mid(platform.log, "mid", 999);
  NamedObject high(platform.log, "high", 1000);
  NamedObject top(platform.log, "top", 10000000);
  for (XQObject* o : std::initializer_list<XQObject*>{&low, &minus, &mid, &high, &top}) objects.AddObject(o);
  // Drops whatever was logged up to here, so the comparison covers RenderObjects alone.
  platform.log.clear();
  objects.RenderObjects(nullptr);
  EXPECT_EQ(platform.log, (std::vector<std::string>{"minus", "mid", "high"}));
  // The objects are locals declared after the manager and so are destroyed before it. They are
  // taken out here so that the manager is not left with pointers to dead objects.
  for (XQObject* o : std::initializer_list<XQObject*>{&low, &minus, &mid, &high, &top})
    objects.RemoveObject(o);
}

// Answers 0, so the query continues and a query that hits something still returns 0.
int Record(XQCollisionTriangle* triangle, XQCollisionReport* report) {
  report->AddTriangle(*triangle);
  return 0;
}

// Answers 1, which ends the query at the first triangle that reaches it and becomes the query's
// answer.
int Stop(XQCollisionTriangle* triangle, XQCollisionReport* report) {
  report->AddTriangle(*triangle);
  return 1;
}

// A unit floor (two triangles facing +y, surface flags 0x40 and 0x80) on a
// body placed at y = 2 whose node stands at the same place.
class ZORObjectManagerForSetsQueryTest : public ::testing::Test {
 protected:
  // The mesh carries its flags in the table that the callback reads, one value per triangle:
  // triangle 0 has 0x40 and triangle 1 has 0x80.
  ZORObjectManagerForSetsQueryTest() {
    mesh = LoadCollisionMesh(CollisionMeshBuilder::Grid(1, 1)
                                 .Channel(ZORObjectManagerForSets::kSurfaceFlagsTable, {0x40, 0x80})
                                 .Build());
    auto* body = new QySgRigidBodyNode;
    bodyHandle = QyNodePtr(body);
    body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(mesh), 0.0f, 0.5f, 0.5f);
    node = QyNodePtr(new QySgTransformNode);
    body->SetAttachedNode(node.Get());
    // Row 3 of the matrix holds the translation, so this lifts by 2 along y. Body and attached
    // node get the same matrix because both matter: the body is where the shape meets the floor,
    // and the node is what takes the triangle's corners and normal into world space.
    QyMatrix44 raised;
    raised.m[3][1] = 2.0f;
    *body->GetWorldMatrixForWrite() = raised;
    *static_cast<QySgTransformNode*>(node.Get())->GetWorldMatrixForWrite() = raised;
    physics.AddRigidBody(body);
  }
  // Takes the body out of the physics world and detaches its node before the handle lets go of it;
  // the world is shut down last, when it no longer holds the body.
  ~ZORObjectManagerForSetsQueryTest() override {
    physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(bodyHandle.Get()));
    static_cast<QySgRigidBodyNode*>(bodyHandle.Get())->SetAttachedNode(nullptr);
    bodyHandle = QyNodePtr();
    physics.Shutdown();
  }

  QyPhysicsManager physics;
  QyNodePtr mesh;
  QyNodePtr bodyHandle;
  QyNodePtr node;
  ZORObjectManagerForSets objects;
  XQCollisionReport report{8};
};

TEST_F(ZORObjectManagerForSetsQueryTest, ALineReportsWorldTrianglesAndAnswersTheCallbacksLastWord) {
  // The spot lies off both diagonals of the unit square, since 0.25 differs from 0.6 and their sum
  // is 0.85, not 1. The line therefore crosses exactly one of the two triangles, whichever way the
  // square is split.
  const XQVector3 above(0.25f, 5.0f, 0.6f);
  const XQVector3 below(0.25f, -5.0f, 0.6f);
  constexpr auto kLevel = POLYGONAL_COLLISION_LEVEL(0);
  // False in spite of the hit: with a callback the result is the callback's answer, and Record
  // answers 0. The hit shows in the report instead.
  EXPECT_FALSE(objects.LineHitsAnything(above, below, kLevel, &Record, &report));
  ASSERT_EQ(report.GetNumItems(), 1u);
  const XQCollisionTriangle& hit = *report.GetTriangle(0);
  // The line starts at y = 5 and meets the floor at y = 2, so the distance is 3.
  EXPECT_FLOAT_EQ(hit.m_distance, 3.0f);
  EXPECT_FLOAT_EQ(hit.m_point.y, 2.0f);
  EXPECT_FLOAT_EQ(hit.m_point.x, 0.25f);
  EXPECT_FLOAT_EQ(hit.m_normal.y, 1.0f);
  for (const XQVector3& corner : hit.m_vertices) EXPECT_FLOAT_EQ(corner.y, 2.0f);
  // Which of the two triangles is hit depends on how the grid is split, so the expected flags
  // follow the reported index.
  EXPECT_EQ(hit.m_userData.m_flags, hit.m_index == 0 ? 0x40 : 0x80);
  // LineHitsAnything queries for no collision unit, and the fixture's node has no user record, so
  // both the unit and the collidee stay null.
  EXPECT_EQ(hit.m_userData.m_pointer, nullptr);
  EXPECT_EQ(hit.m_collideeObject, nullptr);

  // A callback that answers non-zero stops the query and makes it true.
  report.Clear();
  EXPECT_TRUE(objects.LineHitsAnything(above, below, kLevel, &Stop, &report));
  EXPECT_EQ(report.GetNumItems(), 1u);
  // Without a callback the first hit answers; a miss answers false.
  EXPECT_TRUE(objects.LineHitsAnything(above, below, kLevel, nullptr, nullptr));
  EXPECT_FALSE(objects.LineHitsAnything(XQVector3(3, 5, 3), XQVector3(3, -5, 3), kLevel, nullptr, nullptr));
  // A line that stops short of the floor misses it.
  EXPECT_FALSE(objects.LineHitsAnything(above, XQVector3(0.25f, 2.5f, 0.6f), kLevel, nullptr, nullptr));
}

TEST_F(ZORObjectManagerForSetsQueryTest, ASphereContactIsPlacedOnceAndTheFilterComesFirst) {
  // Clear of every edge: one face contact.
  QyCollObject_Sphere sphere(0.1f, QyVector3(0.25f, 2.05f, 0.6f));
  // Only the address matters: the query hands it through to each triangle's user data without
  // needing a real unit.
  int unit = 0;
  EXPECT_EQ(objects.RunQuery(&sphere, &unit, &Record, &report, nullptr), 0);
  ASSERT_EQ(report.GetNumItems(), 1u);
  const XQCollisionTriangle& hit = *report.GetTriangle(0);
  EXPECT_FLOAT_EQ(hit.m_point.y, 2.0f);  // the foot on the floor, not placed twice
  EXPECT_FLOAT_EQ(hit.m_point.z, 0.6f);
  // The centre is at 2.05 and the floor at 2, which leaves 0.05; the tolerance absorbs the
  // rounding of 2.05 as a float.
  EXPECT_NEAR(hit.m_distance, 0.05f, 1e-6f);
  EXPECT_EQ(hit.m_userData.m_pointer, &unit);

  // A filter that drops every triangle leaves the report and the answer alone.
  report.Clear();
  // Static because the filter is a plain function pointer: a lambda converts to one only when it
  // captures nothing, and a static can be used without capture.
  static std::vector<std::int32_t> seen;
  seen.clear();
  auto dropAll = [](const XQVector3&, std::int32_t flags) {
    seen.push_back(flags);
    return false;
  };
  QyCollObject_Sphere sphereAgain(0.1f, QyVector3(0.25f, 2.05f, 0.6f));
  // Stop would answer 1 and add a triangle if it were called. An answer of 0 and an empty report
  // therefore show that the filter runs before the callback, and the recorded flags show that
  // there was a hit to filter.
  EXPECT_EQ(objects.RunQuery(&sphereAgain, nullptr, &Stop, &report, dropAll), 0);
  EXPECT_EQ(report.GetNumItems(), 0u);
  EXPECT_FALSE(seen.empty());
}

TEST_F(ZORObjectManagerForSetsQueryTest, MisuseIsFatal) {
  // The sphere reaches down to y = 1.75, through the floor at 2, so there is a hit; the check for
  // a missing report is made when one is handled.
  QyCollObject_Sphere sphere(0.5f, QyVector3(0.5f, 2.25f, 0.5f));
  auto keepAll = [](const XQVector3&, std::int32_t) { return true; };
  EXPECT_EQ(QyFatalTextOf([&] { objects.RunQuery(&sphere, nullptr, &Record, nullptr, keepAll); }),
            "Assert failure: (!!m_report)");
  EXPECT_EQ(QyFatalTextOf([&] {
              objects.LineHitsAnything(XQVector3(0, 5, 0), XQVector3(0, -5, 0), 1u, nullptr, nullptr);
            }),
            "Assert failure: (collideeLevelSpecifier==POLYGONAL_COLLISION_LEVEL(0))");
}

// A logic object given a positioned part with its graphic object.
class PositionedLogic : public XQLogicObject {
 public:
  // The part is registered through SetTypedObject so that the collidee look-up can get from the
  // logic object to the part, and from there to its graphic object.
  PositionedLogic(XQProcess* process, const char* name) : XQLogicObject(process, name) {
    m_positioned = new XQLogicForChaptersForSetsObjectWithPosition(this);
    SetTypedObject(m_positioned);
    m_positioned->CreateGraphicObject();
  }
  XQObject* Graphic() const { return m_positioned->GetGraphicObject(); }

 private:
  XQLogicForChaptersForSetsObjectWithPosition* m_positioned;
};

// The owner is set in each case, so the second case proves precedence: the graphic object of the
// positioned part wins over the record's owner. The other two fall back to the owner, once without
// a logic object and once with one that has no such part.
TEST_F(ZORObjectManagerForSetsQueryTest, TheCollideeIsNamedByTheHitNodesUserRecord) {
  const XQVector3 above(0.25f, 5.0f, 0.6f);
  const XQVector3 below(0.25f, -5.0f, 0.6f);
  XQObject owner;
  // Declared before the logic objects, which are given its address, so that it is destroyed after
  // them.
  XQProcess process;
  PositionedLogic logic(&process, "door");
  XQLogicObject plain(&process, "clock");
  const struct {
    XQLogicObject* logicObject;
    XQObject* ownerObject;
    XQObject* collidee;
  } cases[] = {
      {nullptr, &owner, &owner},
      {&logic, &owner, logic.Graphic()},
      {&plain, &owner, &owner},  // a logic object without a positioned part
  };
  for (const auto& c : cases) {
    auto* record = new XQInstanceUserData;
    record->m_value = c.logicObject;
    record->m_ownerObject = c.ownerObject;
    node->SetUserData(record);
    report.Clear();
    objects.QueryLine(above, below, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
    ASSERT_EQ(report.GetNumItems(), 1u);
    EXPECT_EQ(report.GetTriangle(0)->m_collideeObject, c.collidee);
    // The node lets go of the record before it is discarded, so that no query can reach it through
    // the node afterwards.
    node->SetUserData(nullptr);
    record->Discard();
  }
}

TEST_F(ZORObjectManagerForSetsQueryTest, LinesAndSpheresGoToTheReportThroughTheFilter) {
  objects.QueryLine(XQVector3(0.25f, 5.0f, 0.6f), XQVector3(0.25f, -5.0f, 0.6f), POLYGONAL_COLLISION_LEVEL(0),
                    &report, nullptr);
  EXPECT_EQ(report.GetNumItems(), 1u);
  XQSphere sphere;
  sphere.m_centre = XQVector3(0.25f, 2.05f, 0.6f);
  sphere.m_radius = 0.1f;
  // Queries add to the report and do not clear it, so the sphere's triangle comes second, at index
  // 1.
  objects.QuerySphere(sphere, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
  ASSERT_EQ(report.GetNumItems(), 2u);
  EXPECT_FLOAT_EQ(report.GetTriangle(1)->m_point.y, 2.0f);
  // A filter keeps or drops the triangle by its flags.
  static std::int32_t kept;
  // Copies the flags before the report is cleared. The same line hits the same triangle again
  // below, so the first filter must drop it and the second must keep it. The variable is static
  // for the same reason as above: the filters may not capture.
  kept = report.GetTriangle(0)->m_userData.m_flags;
  auto same = [](const XQVector3&, std::int32_t flags) { return flags == kept; };
  auto other = [](const XQVector3&, std::int32_t flags) { return flags != kept; };
  report.Clear();
  const XQVector3 above(0.25f, 5.0f, 0.6f);
  const XQVector3 below(0.25f, -5.0f, 0.6f);
  objects.QueryLine(above, below, POLYGONAL_COLLISION_LEVEL(0), &report, other);
  EXPECT_EQ(report.GetNumItems(), 0u);
  objects.QueryLine(above, below, POLYGONAL_COLLISION_LEVEL(0), &report, same);
  EXPECT_EQ(report.GetNumItems(), 1u);
}

// Has no nodes and ignores its placement; the test needs only its name, for the text of the fatal
// error.
class NamedModel : public XQModel {
 public:
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4&, int) override {}
};

TEST_F(ZORObjectManagerForSetsQueryTest, AnObjectLevelQueriesItsUnitsInOrderAndRefusesOtherKinds) {
  XQObject object;
  XQCollisionModel collision;
  auto* level = new XQCollisionLevelMathematical;
  auto* sphere = new XQCollisionUnitMathematicalSphere;
  // The world values are set by hand because the query reads those, and nothing here places the
  // object to derive them.
  sphere->m_worldCentre = XQVector3(0.25f, 2.05f, 0.6f);
  sphere->m_worldRadius = 0.1f;
  auto* line = new XQCollisionUnitMathematicalLine;
  line->m_worldPoints[0] = XQVector3(0.25f, 5.0f, 0.6f);
  line->m_worldPoints[1] = XQVector3(0.25f, -5.0f, 0.6f);
  level->AddUnit(sphere);
  level->AddUnit(line);
  collision.SetLevel(level, 1);
  object.SetCollisionModel(&collision);

  objects.QueryObjectLevel(&object, 1, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
  ASSERT_EQ(report.GetNumItems(), 2u);
  // Each triangle names the unit it was found for, so the two pointers prove the order: the
  // sphere, added first, is queried first.
  EXPECT_EQ(report.GetTriangle(0)->m_userData.m_pointer, sphere);
  EXPECT_EQ(report.GetTriangle(1)->m_userData.m_pointer, line);
  // A level the model lacks, and an object without a collision model, query nothing.
  objects.QueryObjectLevel(&object, 5, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
  XQObject bare;
  objects.QueryObjectLevel(&bare, 0, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
  // Still the two triangles from the first call, so neither of the empty queries added or removed
  // anything.
  EXPECT_EQ(report.GetNumItems(), 2u);

  // A polygonal unit is no collider.
  auto* wrong = new XQCollisionLevelPolygonal;
  wrong->AddUnit(new XQCollisionUnitPolygonalQyDynamic);
  collision.SetLevel(wrong, 2);
  NamedModel model;
  model.SetName("crate");
  object.SetModel(&model);
  EXPECT_EQ(QyFatalTextOf([&] {
              objects.QueryObjectLevel(&object, 2, POLYGONAL_COLLISION_LEVEL(0), &report, nullptr);
            }),
            "object \"crate\" has invalid type of collision unit");
  // The collision model and the model are locals declared after the object and are destroyed
  // before it, so the object must let go of them first.
  object.RemoveCollisionModel();
  object.RemoveModel();
}

// The values 0 and 1 are not polygonal specifiers, and the third is polygonal but of level 1, so
// both the kind and the number are checked.
TEST_F(ZORObjectManagerForSetsQueryTest, EveryQueryTakesOnlyPolygonalLevel0) {
  XQObject object;
  XQSphere sphere;
  const char* const expected = "Assert failure: (collideeLevelSpecifier==POLYGONAL_COLLISION_LEVEL(0))";
  for (const std::uint32_t level : {0u, 1u, POLYGONAL_COLLISION_LEVEL(1)}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(QyFatalTextOf([&] {
                objects.QueryLine(XQVector3(0, 0, 0), XQVector3(0, 0, 0), level, &report, nullptr);
              }),
              expected);
    EXPECT_EQ(QyFatalTextOf([&] { objects.QuerySphere(sphere, level, &report, nullptr); }), expected);
    // This object has no collision model and would query nothing, yet the call is still fatal: the
    // specifier is checked before the units are looked for.
    EXPECT_EQ(QyFatalTextOf([&] { objects.QueryObjectLevel(&object, 0, level, &report, nullptr); }),
              expected);
  }
}

// The first normal has length 5, so (3, 0, 4) becomes (0.6, 0, 0.8). The second, 5e-8 long, is
// under the limit of 1e-7 and must pass through unchanged, as must the zero normal, whose length
// cannot be divided by.
TEST(ZORObjectManagerForSetsColliCallbackTest, NormalsLongerThanTheLimitAreNormalised) {
  const struct {
    QyVector3 normal;
    XQVector3 reported;
  } cases[] = {
      {QyVector3(3.0f, 0.0f, 4.0f), XQVector3(0.6f, 0.0f, 0.8f)},
      {QyVector3(0.0f, 5e-8f, 0.0f), XQVector3(0.0f, 5e-8f, 0.0f)},
      {QyVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 0.0f)},
  };
  for (const auto& c : cases) {
    QyCollTriangle source;  // no mesh: no surface flags
    source.m_uiIndex = 7;
    source.m_vNormal = c.normal;
    QyCollHit hit;
    hit.m_pTriangle = &source;
    XQCollisionReport report(1);
    ZORObjectManagerForSets::ColliCallback callback(nullptr, &Record, &report, nullptr);
    QyCollQuery query;
    callback.OnHit(&query, &hit);
    // Record answered 0, so the callback must leave the query's stop flag unset.
    EXPECT_EQ(query.m_uiStop, 0u);
    ASSERT_EQ(report.GetNumItems(), 1u);
    const XQCollisionTriangle& t = *report.GetTriangle(0);
    EXPECT_EQ(t.m_index, 7);
    EXPECT_EQ(t.m_userData.m_flags, 0);
    // This comparison allows a few units in the last place rather than a fixed margin, so 5e-8 is
    // not mistaken for 0.
    EXPECT_FLOAT_EQ(t.m_normal.x, c.reported.x);
    EXPECT_FLOAT_EQ(t.m_normal.y, c.reported.y);
    EXPECT_FLOAT_EQ(t.m_normal.z, c.reported.z);
  }
}

}  // namespace
