#pragma once
// The managers the shadow copies reach, for the shadow manager's tests and
// benchmark.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/render/QyDeferredSection.h"
#include "engine/render/QyMaterialManager.h"
#include "engine/render/QyRenderBucket.h"
#include "engine/render/QyTextureManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "platform/headless/HeadlessGpuDevice.h"

class QySgCameraNode;
class QySgEntityNode;
class QySgNode;
class QySgWindowNode;
struct QyEntityDrawNode;

/// A 64 x 64 recording device made current with the texture and material
/// managers on it, the window and camera managers, a window being recorded
/// and an active camera at the origin looking along +z; both frame indices
/// are 0. Entities are made on demand and detached with the world. The user
/// makes the light and shadow managers after it and shuts the shadow manager
/// down before it goes.
class ShadowTestWorld {
 public:
  ShadowTestWorld();
  ~ShadowTestWorld();
  ShadowTestWorld(const ShadowTestWorld&) = delete;
  ShadowTestWorld& operator=(const ShadowTestWorld&) = delete;

  QySgWindowNode* Window() const;
  /// Bucket `layer` of frame 0 of the window.
  QyRenderBucket& Layer(std::uint32_t layer) const;

  /// An entity named `name` at `at` (under `parent`, if any) whose mesh has
  /// `flags`, a box from (-0.5, 0, -0.5) to (0.5, 2, 0.5) and one draw node
  /// whose world box is that box around the entity.
  QySgEntityNode* Entity(const char* name, const QyVector3& at, std::uint16_t flags = 0,
                         QySgNode* parent = nullptr);
  /// The entity's one draw node.
  static QyEntityDrawNode& DrawNodeOf(QySgEntityNode* entity);
  /// The section the entity's draw gives for its draw node, ambient colour
  /// (0, 0, 0, 1).
  static QyDeferredSection Section(QySgEntityNode* entity);
  /// Keeps `node` until the world goes (detached then).
  void Keep(const QyNodePtr& node) { m_aNodes.push_back(node); }

  platform::HeadlessGpuDevice device;
  QyTextureManager textures;
  QyMaterialManager materials;
  QyWindowManager windows;
  QyCameraManager cameras;
  QySgCameraNode* camera = nullptr;

 private:
  QyNodePtr m_pWindow;
  std::vector<QyNodePtr> m_aDefinitions;
  std::vector<QyNodePtr> m_aResources;
  std::vector<QyNodePtr> m_aNodes;
};
