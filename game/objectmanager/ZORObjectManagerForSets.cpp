#include "game/objectmanager/ZORObjectManagerForSets.h"

#include <cmath>

#include "engine/core/QySgNode.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "xq/util/XQFatalError.h"

namespace {

// Walking paths are planned with nodes of this radius.
constexpr float kWalkNodeRadius = 0.15f;

// The folder (with its drive and final separator) and the file name less its
// extension.
void SplitPath(const std::string& path, std::string& folder, std::string& stem) {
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

// The world matrix of the node a hit mesh stands for: the hit's node, or
// the body under test when the test named none; null when there is none.
const QyMatrix44* HitWorld(const QyCollHit& hit) {
  const QyNodeBase* node = hit.m_ptrNode.Get();
  if (!node) {
    const QyPhysicsManager* physics = QyPhysicsManager::Find();
    const QySgRigidBodyNode* body = physics ? physics->GetCurrentBody() : nullptr;
    node = body ? body->GetAttachedNode() : nullptr;
  }
  const auto* placed = dynamic_cast<const QySgNode*>(node);
  return placed ? &placed->GetWorldMatrix() : nullptr;
}

}  // namespace

ZORObjectManagerForSets::ColliCallback::ColliCallback(const void* unit, XQCollisionReportCallback callback,
                                                      XQCollisionReport* report, ZORTriangleFilter filter)
    : m_unit(unit), m_callback(callback), m_report(report), m_filter(filter) {
  // clang-format off
  if (m_filter) XQ_ASSERT(!!m_report);
  // clang-format on
}

void ZORObjectManagerForSets::ColliCallback::OnHit(QyCollQuery* query, QyCollHit* hit) {
  if (!m_callback) {
    m_answer = 1;
    if (query) query->m_uiStop = 1;
    return;
  }
  if (!hit) return;
  XQCollisionTriangle triangle;
  triangle.m_distance = hit->m_fDistance;
  const QyMatrix44* world = HitWorld(*hit);
  auto placePoint = [&](const QyVector3& p) {
    return ToXQ(world ? QyVector3::TransformPoint(p, *world) : p);
  };
  // A mesh test hands over its contact in the mesh's own space: a line
  // test as its local point (its first point is already placed), a sphere
  // test as its first point, placed only after the callback.
  const bool lineTest = dynamic_cast<const QyCollObject_Line*>(hit->m_pFirstShape) != nullptr;
  triangle.m_point = placePoint(lineTest ? hit->m_vLocalPoint : hit->m_vFirstPoint);
  for (int k = 0; k < 3; ++k) {
    const QyVector4* corner = hit->m_apVertices[k];
    if (corner) triangle.m_vertices[k] = placePoint(QyVector3(corner->x, corner->y, corner->z));
  }
  if (const QyCollTriangle* source = hit->m_pTriangle) {
    triangle.m_index = static_cast<std::int32_t>(source->m_uiIndex);
    const QyCollDataChannel* flags =
        source->m_pMesh ? source->m_pMesh->FindEntryById(kSurfaceFlagsTable) : nullptr;
    if (flags && source->m_uiIndex < flags->m_aValues.size())
      triangle.m_userData.m_flags = static_cast<std::int32_t>(flags->m_aValues[source->m_uiIndex]);
    QyVector3 normal = world ? QyVector3::TransformNormal(source->m_vNormal, *world) : source->m_vNormal;
    const float length = QyVector3::Length(normal);
    if (length > kShortestNormal) normal = QyVector3::Scale(1.0f / length, normal);
    triangle.m_normal = ToXQ(normal);
  }
  // The collidee is the object named by the framework's user record of
  // the hit node; a node without one gives none.
  triangle.m_collideeObject = nullptr;
  triangle.m_userData.m_pointer = m_unit;
  m_answer = 0;
  if (!m_filter || m_filter(triangle.m_normal, triangle.m_userData.m_flags))
    m_answer = m_callback(&triangle, m_report) != 0 ? 1 : 0;
  if (m_answer != 0 && query) query->m_uiStop = 1;
}

bool ZORObjectManagerForSets::RefuseLevel(std::uint32_t levelSpecifier) {
  if (levelSpecifier == kPolygonalLevel0) return false;
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
               "collideeLevelSpecifier==POLYGONAL_COLLISION_LEVEL(0)");
  return true;
}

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
  return found != 0 ? collector.GetAnswer() : 0;
}

bool ZORObjectManagerForSets::LineHitsAnything(const XQVector3& from, const XQVector3& to,
                                               std::uint32_t levelSpecifier,
                                               XQCollisionReportCallback callback,
                                               XQCollisionReport* report) {
  if (RefuseLevel(levelSpecifier)) return false;
  QyCollObject_Line line(ToQy(from), ToQy(to));
  return RunQuery(&line, nullptr, callback, report, nullptr) > 0;
}

ZORObjectManagerForSets::ZORObjectManagerForSets() : m_birdManager(std::make_unique<ZORBirdManager>()) {}

ZORObjectManagerForSets::~ZORObjectManagerForSets() = default;

std::string ZORObjectManagerForSets::WalkPathFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + ".path";
}

std::string ZORObjectManagerForSets::FlightPathFile(const std::string& setPath) {
  std::string folder;
  std::string stem;
  SplitPath(setPath, folder, stem);
  return folder + stem + "_fly" + ".path";
}

void ZORObjectManagerForSets::Update(float dt, const XQVector3& position) {
  XQObjectManagerForSets::Update(dt, position);
  m_boxPuzzleManager.Update(dt);
  m_birdManager->Update(dt);
  ZORAnimCutsceneLoader::Instance().Update(dt);
}

void ZORObjectManagerForSets::LoadSet(const char* setName, const char* path) {
  const std::string setPath = path ? path : "";
  ZORPathFinder::Instance().LoadWalkPaths(WalkPathFile(setPath), kWalkNodeRadius);
  ZORPathFinder::Instance().LoadFlightPaths(FlightPathFile(setPath), *m_birdManager);
  XQObjectManagerForSets::LoadSet(setName, path);
  if (!HasSetData()) return;
  m_boxPuzzleManager.LoadSet(GetSetImage(), this);
  m_roamPointList.CollectFromSet(GetSetImage());
}

void ZORObjectManagerForSets::DeleteSet() {
  XQObjectManagerForSets::DeleteSet();
  m_boxPuzzleManager.DeleteSet();
  m_roamPointList.Clear();
}

void ZORObjectManagerForSets::RenderObjects(XQRenderer* renderer) {
  m_boxPuzzleManager.Render(renderer);
  RenderPriorityRange(renderer, -9999999, 999);
  RenderPriorityRange(renderer, 1000, 9999999);
}
