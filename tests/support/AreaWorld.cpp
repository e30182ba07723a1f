/*
 * Builds a small scene of box-shaped rooms joined by wall portals and runs the portal pass over it
 * from one camera. Each room is a definition with bounds and portals, instanced under the shared
 * root, and the world holds references to both until it ends. The frame buffer indices are global
 * state: the camera is placed in both buffers but moved in the current one alone, which is how a
 * test makes it appear to have moved.
 */
#include "tests/support/AreaWorld.h"

#include <string>

#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"

AreaWorld::AreaWorld() {
  QyFrameState::SetBufferIndices(0, 0);
  portals.SetBaseFlags(portals.GetBaseFlags() | QY_BASEFLAG_ENABLED);
  m_ptrRoot.Reset(new QySgNode);
  m_ptrRoot->SetName("Set");
  m_ptrCamera.Reset(new QySgCameraNode);
  m_ptrCamera->SetName("Camera");
  PlaceCamera(QyVector3(0.0f, 0.0f, 0.0f));
}

// The nodes are detached while the managers still exist, and the area manager shuts down after
// them. The buffer indices outlive this object, so they go back to 0 for the next test.
AreaWorld::~AreaWorld() {
  cameras.Shutdown();
  Camera()->Detach();
  Root()->Detach();
  for (QyNodePtr& area : m_aAreas) static_cast<QySgNode*>(area.Get())->Detach();
  for (QyNodePtr& definition : m_aDefinitions) definition->Detach();
  areas.Shutdown();
  QyFrameState::SetBufferIndices(0, 0);
}

QySgNode* AreaWorld::Root() const {
  return static_cast<QySgNode*>(m_ptrRoot.Get());
}

QySgCameraNode* AreaWorld::Camera() const {
  return static_cast<QySgCameraNode*>(m_ptrCamera.Get());
}

QyDefAreaNode* AreaWorld::Definition(QySgAreaNode* area) const {
  return area ? area->GetAreaDefinition() : nullptr;
}

QySgAreaNode* AreaWorld::Room(const char* name, float x0, float x1,
                              const std::vector<AreaWorldPortal>& walls) {
  auto* definition = new QyDefAreaNode;
  m_aDefinitions.emplace_back(definition);
  definition->SetName((std::string("Set|Areas|") + name).c_str());
  definition->GetBounds().AddPoint(QyVector3(x0, 0.0f, -5.0f));
  definition->GetBounds().AddPoint(QyVector3(x1, 5.0f, 5.0f));
  if (QyPortal* made = definition->MakePortals(static_cast<std::uint32_t>(walls.size()))) {
    for (std::size_t i = 0; i < walls.size(); ++i) {
      const AreaWorldPortal& w = walls[i];
      // Corners wound so that the normal points along `facing` x.
      const float za = w.facing > 0.0f ? w.z0 : w.z1;
      const float zb = w.facing > 0.0f ? w.z1 : w.z0;
      // With y from 1 to 4, z from -2 to 2 and facing +1, the first two edges are (0, 3, 0) and
      // (0, 0, 4); their cross product (12, 0, 0) points along +x. Facing -1 swaps the z ends and
      // so reverses it.
      made[i].SetCorner(0, QyVector3(w.x, w.y0, za));
      made[i].SetCorner(1, QyVector3(w.x, w.y1, za));
      made[i].SetCorner(2, QyVector3(w.x, w.y1, zb));
      made[i].SetCorner(3, QyVector3(w.x, w.y0, zb));
      made[i].ComputeGeometry();
    }
  }
  if (definition->GetManager() != &areas) areas.AppendDefNode(definition);
  QyNodePtr instance;
  definition->CreateInstance(instance, 0, nullptr, Root());
  auto* area = static_cast<QySgAreaNode*>(instance.Get());
  // Without a registration naming this manager, the area is listed here; its
  // creation hook has paired it with the areas listed before it.
  if (area->GetManager() != &areas) areas.AddSgNode(area);
  m_aAreas.push_back(instance);
  return area;
}

void AreaWorld::PlaceCamera(const QyVector3& position, float forward) {
  QySgCameraNode* camera = Camera();
  // A view volume in the camera's own axes (x right, y up, z ahead), turned
  // so that z runs along forward x.
  const auto toWorld = [&](float a, float b, float c) {
    // Both branches are pure turns about y, not mirrors: looking along +x, one unit to the right
    // becomes -z, and looking along -x it becomes +z.
    return forward > 0.0f ? QyVector3(position.x + c, position.y + b, position.z - a)
                          : QyVector3(position.x - c, position.y + b, position.z + a);
  };
  QyVector3 corners[8];
  // The far plane comes first, as corners 0 to 3. Half the width equals the depth on each plane,
  // which gives the 90-degree view.
  const float depths[2] = {100.0f, 0.1f};
  for (int plane = 0; plane < 2; ++plane) {
    const float d = depths[plane];
    corners[4 * plane + 0] = toWorld(-d, -d, d);
    corners[4 * plane + 1] = toWorld(-d, d, d);
    corners[4 * plane + 2] = toWorld(d, d, d);
    corners[4 * plane + 3] = toWorld(d, -d, d);
  }
  camera->GetFrustum().SetFromCorners(corners, position);
  QyMatrix44 world;
  world.m[3][0] = position.x;
  world.m[3][1] = position.y;
  world.m[3][2] = position.z;
  // Both frame buffers: the camera has not moved.
  for (std::uint32_t buffer : {1u, 0u}) {
    // Buffer 1 is written first so that buffer 0 is the current one when the loop ends.
    QyFrameState::SetBufferIndices(buffer, buffer);
    *camera->GetWorldMatrixForWrite() = world;
  }
}

// Writes the translation alone; the view volume corners set by PlaceCamera are not touched here.
void AreaWorld::MoveCamera(const QyVector3& position) {
  QyMatrix44* world = Camera()->GetWorldMatrixForWrite();
  world->m[3][0] = position.x;
  world->m[3][1] = position.y;
  world->m[3][2] = position.z;
}

void AreaWorld::Process() {
  portals.ProcessScene(Root(), Camera());
}
