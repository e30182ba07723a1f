#pragma once
// A light manager, an entity and lights to choose from, for the light
// selection and fading tests and the light benchmarks.

#include <cstdint>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyResEntity.h"

class QyDefLightNode;
class QySgEntityNode;
class QySgLightNode;
class QySgRigidBodyNode;
class QyPhysicsManager;

/// An entity resource with or without a normal stream.
class LightTestResource : public QyResEntity {
 public:
  std::uint32_t GetStreamCount(std::uint32_t type) const override {
    return type == 1 ? normals : QyResEntity::GetStreamCount(type);
  }
  void Render() override {}
  std::uint32_t normals = 1;
};

/// An enabled light manager; an entity "Props|crate" whose resource's world
/// box runs from (-0.5, 0, 0) to (0.5, 0, 0) (centre the origin, radius
/// 0.5) and which takes runtime lights; lights made on demand, each pushed
/// onto the active light list by `Push`. The scene frame delta is 0 until a
/// test sets it, and is set back to 0 at the end.
class LightWorld {
 public:
  LightWorld();
  ~LightWorld();
  LightWorld(const LightWorld&) = delete;
  LightWorld& operator=(const LightWorld&) = delete;

  /// A light of `type` at `position` with Flags `type | extraFlags` plus
  /// AllowRuntimeLightEntity and AllowRuntimeLightArea, grey colour `level`
  /// and `radius`; a directional light points its z axis along `zAxis`.
  QySgLightNode* Light(std::uint32_t type, const QyVector3& position, float level, float radius = 10.0f,
                       std::uint32_t extraFlags = 0, const QyVector3& zAxis = QyVector3(0.0f, 0.0f, 1.0f));
  /// Empties the active list and pushes every light made so far (in order)
  /// through a holder node, as a drawn node pushes its local lights.
  void Push();
  /// Sets the selection flag and selects for the entity, as the entity draw
  /// does; then the entity's fading.
  void SelectAndFade();

  /// A wall of two triangles in the plane x = `x` from (-5, -5) to (5, 5) in
  /// y and z, facing -x, as the shape of a new body (added to the physics
  /// manager; the world owns it).
  QySgRigidBodyNode* Wall(float x);

  QySgEntityNode* Entity() const;
  LightTestResource& Resource() const;
  QyLightManager lights;
  QyPhysicsManager* Physics() const { return m_pPhysics; }

 private:
  QyPhysicsManager* m_pPhysics = nullptr;
  QyNodePtr m_ptrEntityDef;
  QyNodePtr m_ptrResource;
  QyNodePtr m_ptrEntity;
  QyNodePtr m_ptrHolder;
  std::vector<QyNodePtr> m_aLightDefs;
  std::vector<QyNodePtr> m_aLights;
  std::vector<QyNodePtr> m_aMeshes;
  std::vector<QyNodePtr> m_aBodies;
};
