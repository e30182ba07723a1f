/*
 * Adds the game's side of a set to the base object manager: collision queries against the physics
 * scene, and the loading, updating, drawing and deleting of box puzzles, birds, roam points, paths
 * and the centrifuge. Each query builds a line or sphere and hands it to RunQuery, where
 * ColliCallback turns physics hits into XQCollisionTriangle records for a filter and a callback.
 * The set's path also yields the names of its companion files. LoadSet needs the base class's load
 * to succeed before it reads the set image, and DeleteSet drops what was gathered. The ignored box
 * object and the centrifuge's configuration are shared state, not held per manager.
 */
#include "game/objectmanager/ZORObjectManagerForSets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QySgNode.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/effects/QySgJovCentrifugeConfigFile.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"

namespace {

// Walking paths are planned with nodes of this radius.
constexpr float kWalkNodeRadius = 0.15f;

// The folder (with its drive and final separator) and the file name less its
// extension.
void SplitPath(const std::string& path, std::string& folder, std::string& stem) {
  // The folder is cut off before the extension is looked for, so a dot in a folder name does no
  // harm: "sets.v2/cave" gives "sets.v2/" and "cave". Only the last extension goes: "cave.a.set"
  // leaves "cave.a".
  const std::size_t slash = path.find_last_of("\\/:");
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  stem = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const std::size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
}

// A normal no longer than this is reported as it is.
constexpr float kShortestNormal = 1e-7f;

XQVector3 ToXQ(const QyVector3& v) {
  return XQVector3(v.x, v.y, v.z);
}

QyVector3 ToQy(const XQVector3& v) {
  return QyVector3(v.x, v.y, v.z);
}

// The node a hit mesh stands for: the hit's node, or the node of the body
// under test when the test named none; null when there is none.
const QyNodeBase* HitNode(const QyCollHit& hit) {
  const QyNodeBase* node = hit.m_ptrNode.Get();
  if (!node) {
    const QyPhysicsManager* physics = QyPhysicsManager::Find();
    const QySgRigidBodyNode* body = physics ? physics->GetCurrentBody() : nullptr;
    node = body ? body->GetAttachedNode() : nullptr;
  }
  return node;
}

// The placed object the framework's user record of the node names: the
// graphic object of its logic object's positioned part, else the record's
// own object; null without a record.
XQObject* Collidee(const QyNodeBase* node) {
  // A dynamic_cast of a null pointer gives null, so a node without user data ends at the same
  // return as one whose user data is of another type.
  const auto* record = node ? dynamic_cast<const XQInstanceUserData*>(node->GetUserData()) : nullptr;
  if (!record) return nullptr;
  if (record->m_value) {
    if (auto* positioned =
            dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(record->m_value->GetTypedObject())) {
      if (XQObject* graphic = positioned->GetGraphicObject()) return graphic;
    }
  }
  return record->m_ownerObject;
}

}  // namespace

// While this is set, ColliCallback::OnHit answers 0 for hits on this object before the filter or
// the callback sees them. Tests run without a callback do not look at it: there a hit on this
// object still counts.
XQObject* g_boxObjectToIgnore = nullptr;

// The filter is optional, but a query that has one must also have a report to fill.
ZORObjectManagerForSets::ColliCallback::ColliCallback(const void* unit, XQCollisionReportCallback callback,
                                                      XQCollisionReport* report, ZORTriangleFilter filter)
    : m_unit(unit), m_callback(callback), m_report(report), m_filter(filter) {
  // clang-format off
  if (m_filter) XQ_ASSERT(!!m_report);
  // clang-format on
}

// Translates one physics hit into a triangle record in world space, then lets the filter and the
// callback judge it. m_answer holds the verdict on the latest hit: a refused hit leaves 0 and the
// query may go on to the next, while an accepted one leaves 1 and asks the query to stop. RunQuery
// reads the answer afterwards.
void ZORObjectManagerForSets::ColliCallback::OnHit(QyCollQuery* query, QyCollHit* hit) {
  // Without a callback the caller only wants to know whether something was hit, so the first hit
  // settles it and no triangle is built.
  if (!m_callback) {
    m_answer = 1;
    if (query) query->m_uiStop = 1;
    return;
  }
  if (!hit) return;
  XQCollisionTriangle triangle;
  triangle.m_distance = hit->m_fDistance;
  const QyNodeBase* node = HitNode(*hit);
  const auto* placed = dynamic_cast<const QySgNode*>(node);
  const QyMatrix44* world = placed ? &placed->GetWorldMatrix() : nullptr;
  // Without a placed node there is no world matrix, and points pass through unchanged.
  auto placePoint = [&](const QyVector3& p) {
    return ToXQ(world ? QyVector3::TransformPoint(p, *world) : p);
  };
  // A mesh test hands over its contact in the mesh's own space: a line
  // test as its local point (its first point is already placed), a sphere
  // test as its first point, placed only after the callback.
  const bool lineTest = dynamic_cast<const QyCollObject_Line*>(hit->m_pFirstShape) != nullptr;
  // The choice matters because placePoint applies the world matrix: a line's first point, being
  // placed already, would be transformed twice.
  triangle.m_point = placePoint(lineTest ? hit->m_vLocalPoint : hit->m_vFirstPoint);
  for (int k = 0; k < 3; ++k) {
    const QyVector4* corner = hit->m_apVertices[k];
    if (corner) triangle.m_vertices[k] = placePoint(QyVector3(corner->x, corner->y, corner->z));
  }
  if (const QyCollTriangle* source = hit->m_pTriangle) {
    triangle.m_index = static_cast<std::int32_t>(source->m_uiIndex);
    const QyCollDataChannel* flags =
        source->m_pMesh ? source->m_pMesh->FindEntryById(kSurfaceFlagsTable) : nullptr;
    // A mesh without the flags table, or a table too short for this triangle, leaves the record's
    // flags as they were constructed.
    if (flags && source->m_uiIndex < flags->m_aValues.size())
      triangle.m_userData.m_flags = static_cast<std::int32_t>(flags->m_aValues[source->m_uiIndex]);
    // A scaling world matrix changes the normal's length, so it is brought back to one: a length
    // of 2 is multiplied by 0.5. A normal at or below kShortestNormal is left alone, as dividing
    // by a length near zero would blow it up.
    QyVector3 normal = world ? QyVector3::TransformNormal(source->m_vNormal, *world) : source->m_vNormal;
    const float length = QyVector3::Length(normal);
    if (length > kShortestNormal) normal = QyVector3::Scale(1.0f / length, normal);
    triangle.m_normal = ToXQ(normal);
  }
  triangle.m_collideeObject = Collidee(node);
  triangle.m_userData.m_pointer = m_unit;
  // Cleared before the ignored object is checked, so that the early return reports a refusal.
  m_answer = 0;
  if (g_boxObjectToIgnore && triangle.m_collideeObject == g_boxObjectToIgnore) return;
  // The filter sees the world-space normal and the surface flags, and a triangle it turns down
  // never reaches the callback. Whatever nonzero value the callback returns is stored as 1.
  if (!m_filter || m_filter(triangle.m_normal, triangle.m_userData.m_flags))
    m_answer = m_callback(&triangle, m_report) != 0 ? 1 : 0;
  if (m_answer != 0 && query) query->m_uiStop = 1;
}

// Returns true when the caller must give up. The fatal error may return, depending on the reporter
// installed, so callers have to test the result and leave without running a query.
bool ZORObjectManagerForSets::RefuseLevel(std::uint32_t levelSpecifier) {
  if (levelSpecifier == POLYGONAL_COLLISION_LEVEL(0)) return false;
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
               "collideeLevelSpecifier==POLYGONAL_COLLISION_LEVEL(0)");
  return true;
}

// Runs one shape through the physics scene and returns 1 when a hit was accepted, else 0; a
// missing shape or physics manager also gives 0. The query keeps a plain pointer to the collector,
// so both live on this stack frame for the length of the call. The unit is not examined here, only
// passed on into each triangle's user data.
int ZORObjectManagerForSets::RunQuery(QyCollObject_Base* shape, const void* unit,
                                      XQCollisionReportCallback callback, XQCollisionReport* report,
                                      ZORTriangleFilter filter) {
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (!shape || !physics) return 0;
  ColliCallback collector(unit, callback, report, filter);
  QyCollQuery query;
  query.m_pCallback = &collector;
  const int found = physics->LineQuery(shape, &query, kQueryGroupMask, 0);
  query.m_Hit = QyCollHit();  // lets go of the hit node
  // Finding something is not enough: if the callback refused every hit, the collector's answer is
  // 0 and so is the result.
  return found != 0 ? collector.GetAnswer() : 0;
}

// With a null callback any hit gives true; with one, only a hit that the callback accepts. A
// refused level gives false, the same as no hit.
bool ZORObjectManagerForSets::LineHitsAnything(const XQVector3& from, const XQVector3& to,
                                               std::uint32_t levelSpecifier,
                                               XQCollisionReportCallback callback,
                                               XQCollisionReport* report) {
  if (RefuseLevel(levelSpecifier)) return false;
  QyCollObject_Line line(ToQy(from), ToQy(to));
  return RunQuery(&line, nullptr, callback, report, nullptr) > 0;
}

// Results come back through the report, which ReportTriangle receives with each triangle that
// passes the filter. No collision unit is involved, so the triangles carry a null user pointer.
void ZORObjectManagerForSets::QueryLine(const XQVector3& from, const XQVector3& to,
                                        std::uint32_t levelSpecifier, XQCollisionReport* report,
                                        ZORTriangleFilter filter) {
  if (RefuseLevel(levelSpecifier)) return;
  QyCollObject_Line line(ToQy(from), ToQy(to));
  RunQuery(&line, nullptr, &XQCollisionLevel::ReportTriangle, report, filter);
}

void ZORObjectManagerForSets::QuerySphere(const XQSphere& sphere, std::uint32_t levelSpecifier,
                                          XQCollisionReport* report, ZORTriangleFilter filter) {
  if (RefuseLevel(levelSpecifier)) return;
  QyCollObject_Sphere shape(sphere.m_radius, ToQy(sphere.m_centre));
  RunQuery(&shape, nullptr, &XQCollisionLevel::ReportTriangle, report, filter);
}

// Tests an object's own collision units against the scene. levelIndex picks the level of the
// object's model, while levelSpecifier describes what is being hit. Every unit gets a query of its
// own into the same report, so a callback that stops one query does not keep later units from
// being tested. The unit travels in the triangle's user data, which tells the report's reader
// which part of the object touched.
void ZORObjectManagerForSets::QueryObjectLevel(XQObject* object, std::uint32_t levelIndex,
                                               std::uint32_t levelSpecifier, XQCollisionReport* report,
                                               ZORTriangleFilter filter) {
  if (RefuseLevel(levelSpecifier) || !object) return;
  // A level past the model's array is empty: it is not grown to reach it.
  XQCollisionModel* collisionModel = object->GetCollisionModel();
  const XQCollisionLevel* level = collisionModel && levelIndex < collisionModel->GetNumLevels()
                                      ? collisionModel->GetLevel(levelIndex)
                                      : nullptr;
  if (!level) return;
  for (std::uint32_t i = 0; i < level->GetNumUnits(); ++i) {
    XQCollisionUnit* unit = level->GetUnit(i);
    // The shapes are built from the units' world-space values, so the object's own matrix is not
    // applied here.
    if (const auto* sphere = dynamic_cast<const XQCollisionUnitMathematicalSphere*>(unit)) {
      QyCollObject_Sphere shape(sphere->m_worldRadius, ToQy(sphere->m_worldCentre));
      RunQuery(&shape, unit, &XQCollisionLevel::ReportTriangle, report, filter);
    } else if (const auto* line = dynamic_cast<const XQCollisionUnitMathematicalLine*>(unit)) {
      QyCollObject_Line shape(ToQy(line->m_worldPoints[0]), ToQy(line->m_worldPoints[1]));
      RunQuery(&shape, unit, &XQCollisionLevel::ReportTriangle, report, filter);
    } else {
      const char* name = object->GetModel() ? object->GetModel()->GetName() : nullptr;
      // If the fatal error returns, the remaining units are skipped, but what earlier units
      // reported stays in the report.
      XQFatalError(__FILE__, __LINE__, "object \"%s\" has invalid type of collision unit", name ? name : "");
      return;
    }
  }
}

ZORObjectManagerForSets::ZORObjectManagerForSets() : m_birdManager(std::make_unique<ZORBirdManager>()) {}

// Defaulted here, where ZORBirdManager's header is included, because destroying the bird manager
// needs its complete type.
ZORObjectManagerForSets::~ZORObjectManagerForSets() = default;

// For example "sets/cave.set" gives "sets/cave.path". An empty path gives just ".path".
std::string ZORObjectManagerForSets::WalkPathFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + ".path";
}

// For example "sets/cave.set" gives "sets/cave_fly.path".
std::string ZORObjectManagerForSets::FlightPathFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + "_fly" + ".path";
}

// For example "sets/cave.set" gives "sets/cave_centrifuge.txt".
std::string ZORObjectManagerForSets::CentrifugeConfigFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + "_centrifuge.txt";
}

// The old configuration goes first, so every early return below leaves the centrifuge without one
// rather than with that of the previous set.
void ZORObjectManagerForSets::ConfigureCentrifuge(const std::string& setPath) {
  QySgJovCentrifuge::ClearConfiguration();
  QySfxManager* effects = QySfxManager::Find();
  bool placed = false;
  // The search ends at the first centrifuge among the effect nodes. Without one the file is not
  // looked for, so such a set causes no message about a missing file.
  for (QySgNode* node = effects ? effects->GetFirstSgNode() : nullptr; node && !placed;
       node = node->GetNextNode()) {
    placed = dynamic_cast<QySgJovCentrifuge*>(node) != nullptr;
  }
  if (!placed) return;

  const std::string name = CentrifugeConfigFile(setPath);
  const auto report = [&name](const std::string& why) {
    XQDebugLine(("The centrifuge's configuration \"" + name + "\" " + why + "; its sequence does not play.\n")
                    .c_str());
  };
  XQPlatform* platform = XQPlatform::GetPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return report("cannot be read");
  file->SetPathAndName(name.c_str());
  if (!file->Exists() || !file->Open(1)) return report("is missing");
  // The size is checked before anything is allocated for the file.
  const std::uint32_t size = file->GetSize();
  // The buffer is capped at kMaxBytes, so a larger file shows itself by a size beyond the
  // buffer's. The comparison in the next statement then short-circuits and nothing is read. An
  // empty file counts as read and goes to the parser with zero bytes.
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(size, QySgJovCentrifugeConfigFile::kMaxBytes));
  const bool read = size <= bytes.size() && (size == 0 || file->Read(bytes.data(), size) == size);
  // Closed before the outcome is judged, so none of the returns below leaves the file open.
  file->Close();
  // Tested before the read result, which is false for an oversized file too and would give the
  // wrong reason.
  if (size > bytes.size())
    return report("is larger than " + std::to_string(QySgJovCentrifugeConfigFile::kMaxBytes) + " bytes");
  if (!read) return report("cannot be read");
  QyJovCentrifugeConfig config;
  std::string error;
  if (!QySgJovCentrifugeConfigFile::Read(bytes.data(), bytes.size(), config, error))
    return report("is refused: " + error);
  if (!QySgJovCentrifuge::SetConfiguration(config)) report("is refused");
}

// The position goes to the base class alone; the game's own managers need just the time step.
void ZORObjectManagerForSets::Update(float dt, const XQVector3& position) {
  XQObjectManagerForSets::Update(dt, position);
  m_boxPuzzleManager.Update(dt);
  m_birdManager->Update(dt);
  ZORAnimCutsceneLoader::Instance().Update(dt);
}

void ZORObjectManagerForSets::LoadSet(const char* setName, const char* path) {
  // A null path becomes an empty string for the file names, while the base class and the puzzle
  // manager still receive the pointer as it was given.
  const std::string setPath = path ? path : "";
  ZORPathFinder::Instance().LoadWalkPaths(WalkPathFile(setPath), kWalkNodeRadius);
  ZORPathFinder::Instance().LoadFlightPaths(FlightPathFile(setPath), *m_birdManager);
  XQObjectManagerForSets::LoadSet(setName, path);
  // The puzzle manager and the roam points both read the set image, so nothing further is loaded
  // without set data.
  if (!HasSetData()) return;
  if (!m_boxPuzzleManager.LoadSet(GetSetImage(), this, setName, path)) {
    // The qualified call undoes the base class's load without running this class's DeleteSet. At
    // this point the load has not yet collected roam points or configured the centrifuge.
    XQObjectManagerForSets::DeleteSet();
    return;
  }
  m_roamPointList.CollectFromSet(GetSetImage());
  ConfigureCentrifuge(setPath);
}

void ZORObjectManagerForSets::DeleteSet() {
  XQObjectManagerForSets::DeleteSet();
  m_boxPuzzleManager.DeleteSet();
  m_roamPointList.Clear();
  // The configuration belongs to the centrifuge class, not to this manager, so it would outlive
  // the set if it were not cleared here.
  QySgJovCentrifuge::ClearConfiguration();
}

// Box puzzles are drawn first, then the objects in two passes split between priorities 999 and
// 1000, so those from 1000 up come after all the lower ones.
void ZORObjectManagerForSets::RenderObjects(XQRenderer* renderer) {
  m_boxPuzzleManager.Render(renderer);
  RenderPriorityRange(renderer, -9999999, 999);
  RenderPriorityRange(renderer, 1000, 9999999);
}
