/*
 * Sets up a small scene for choosing and fading lights. `Light` makes lights through real
 * definitions, `Push` puts them on the manager's active list by way of a holder node, and
 * `SelectAndFade` chooses among them for the entity. A new light therefore needs a `Push` before
 * it can be selected. The frame delta and light draw field are shared static state, which the
 * destructor sets back to 0.
 */
#include "tests/support/LightWorld.h"

#include <cmath>

#include "engine/core/QyFrameState.h"
#include "engine/core/QySgNode.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "tests/support/CollisionMeshBuilder.h"

namespace {

constexpr std::uint32_t kRunTimeLight = 0x2000000u;

}  // namespace

LightWorld::LightWorld() : m_pPhysics(new QyPhysicsManager) {
  QyFrameState::SetFrameDelta(0.0f);
  lights.SetBaseFlags(lights.GetBaseFlags() | QY_BASEFLAG_ENABLED);
  m_ptrEntityDef.Reset(new QyDefEntityNode);
  m_ptrEntityDef->SetName("Props|crate");
  m_ptrResource.Reset(new LightTestResource);
  Resource().GetBounds().SetFromPoints(QyVector3(-0.5f, 0.0f, 0.0f), QyVector3(0.5f, 0.0f, 0.0f));
  auto* definition = static_cast<QyDefEntityNode*>(m_ptrEntityDef.Get());
  definition->SetResource(&Resource());
  definition->CreateInstance(m_ptrEntity, 0, nullptr, nullptr);
  Entity()->SetBaseFlags(Entity()->GetBaseFlags() | kRunTimeLight);
  m_ptrHolder.Reset(new QySgNode);
}

// Bodies are detached while the physics manager still exists, then it is shut down and deleted.
// Instances are detached before the definitions they were made from; the node pointers let go of
// their references afterwards, as members.
LightWorld::~LightWorld() {
  QyFrameState::SetFrameDelta(0.0f);
  QyFrameState::SetLightDrawField(0);
  for (QyNodePtr& body : m_aBodies) static_cast<QySgNode*>(body.Get())->Detach();
  m_pPhysics->Shutdown();
  delete m_pPhysics;
  for (QyNodePtr& light : m_aLights) static_cast<QySgNode*>(light.Get())->Detach();
  for (QyNodePtr& definition : m_aLightDefs) definition->Detach();
  Entity()->Detach();
  m_ptrEntityDef->Detach();
  static_cast<QySgNode*>(m_ptrHolder.Get())->Detach();
}

QySgEntityNode* LightWorld::Entity() const {
  return static_cast<QySgEntityNode*>(m_ptrEntity.Get());
}

LightTestResource& LightWorld::Resource() const {
  return *static_cast<LightTestResource*>(m_ptrResource.Get());
}

QySgLightNode* LightWorld::Light(std::uint32_t type, const QyVector3& position, float level, float radius,
                                 std::uint32_t extraFlags, const QyVector3& zAxis) {
  auto* definition = new QyDefLightNode;
  m_aLightDefs.emplace_back(definition);
  // The low three bits hold the light type, so the definition's default type is cleared before the
  // new one is put in.
  definition->SetFlags((definition->GetFlags() & ~0x7u) | type | extraFlags | QY_LIGHTFLAG_RUNTIME_ENTITY |
                       QY_LIGHTFLAG_RUNTIME_AREA);
  definition->SetColour(level, level, level, 1.0f);
  definition->SetRadius(radius);
  // The z axis along `zAxis`, the other two rows any perpendicular pair.
  QyVector3 z = zAxis;
  // `zAxis` needs a non-zero length, as the whole basis is built from its direction.
  z.Normalise();
  // Crossing with a nearly parallel helper would give a vector close to zero, so the x axis
  // replaces the y axis once |z.y| reaches 0.9. For z = (0, 0, 1) the helper is (0, 1, 0), giving
  // x = (1, 0, 0) and y = (0, 1, 0): no rotation.
  QyVector3 helper = std::fabs(z.y) < 0.9f ? QyVector3(0.0f, 1.0f, 0.0f) : QyVector3(1.0f, 0.0f, 0.0f);
  QyVector3 x = QyVector3::Cross(helper, z);
  x.Normalise();
  const QyVector3 y = QyVector3::Cross(z, x);
  QyMatrix44 matrix;
  const QyVector3 rows[4] = {x, y, z, position};
  for (int r = 0; r < 4; ++r) {
    matrix.m[r][0] = rows[r].x;
    matrix.m[r][1] = rows[r].y;
    matrix.m[r][2] = rows[r].z;
  }
  definition->SetMatrix(matrix);
  QyNodePtr made;
  // The uid is the number of lights made before this one: 0, 1, 2 and so on.
  definition->CreateInstance(made, static_cast<std::uint32_t>(m_aLights.size()), nullptr, nullptr);
  auto* light = static_cast<QySgLightNode*>(made.Get());
  light->UpdateWorldMatrix();
  light->Update();  // the colour
  // This reference keeps the returned raw pointer valid for as long as the world lives.
  m_aLights.push_back(made);
  return light;
}

// Starts from an empty active list and an empty holder, so repeated calls do not pile up
// duplicates and lights made since the last call are included.
void LightWorld::Push() {
  auto* holder = static_cast<QySgNode*>(m_ptrHolder.Get());
  lights.ClearActiveLights();
  QyArray<QySgNode*>& list = holder->GetLights();
  while (!list.IsEmpty()) list.RemoveSwap(list[0]);
  for (QyNodePtr& light : m_aLights) holder->GetLights().Add(static_cast<QySgNode*>(light.Get()));
  lights.PushNodeLights(holder);
}

// Selection comes first because the fading works on the lights chosen for the entity.
void LightWorld::SelectAndFade() {
  lights.SetSelectionFlag(1);
  lights.SelectLightsForEntity(Entity());
  Entity()->UpdateRuntimeLights();
}

QySgRigidBodyNode* LightWorld::Wall(float x) {
  CollisionMeshBuilder builder;
  // The winding sets the facing: the edges (0, 0, 10) and (0, 10, 0) have the cross product (-100,
  // 0, 0), which points along -x. The second triangle is wound to match.
  builder.Triangle(QyVector3(x, -5, -5), QyVector3(x, -5, 5), QyVector3(x, 5, -5));
  builder.Triangle(QyVector3(x, 5, -5), QyVector3(x, -5, 5), QyVector3(x, 5, 5));
  // The body is set up with this mesh, so the world keeps a reference; `m_aBodies` is declared
  // after `m_aMeshes` and so is destroyed before it.
  m_aMeshes.push_back(LoadCollisionMesh(builder.Build()));
  auto* body = new QySgRigidBodyNode;
  m_aBodies.emplace_back(body);
  body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(m_aMeshes.back()), 0.0f, 0.5f,
              0.5f);
  m_pPhysics->AddRigidBody(body);
  return body;
}
