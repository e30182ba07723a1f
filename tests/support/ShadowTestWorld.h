#pragma once
// The managers the shadow copies reach, for the shadow manager's tests and
// benchmark.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyRenderBucket.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "platform/headless/HeadlessGpuDevice.h"

class QyNodeBase;
class QyResEntity;
class QySgCameraNode;
class QySgEntityNode;
class QySgNode;
class QySgWindowNode;
struct QyEntityDrawNode;

/// A 64 x 64 recording device (or the device given) made current with the texture and material
/// managers on it, the window and camera managers, a window being recorded
/// and an active camera at the origin looking along +z; both frame indices
/// are 0. Entities are made on demand and detached with the world. The user
/// makes the light and shadow managers after it and shuts the shadow manager
/// down before it goes.
class ShadowTestWorld {
 public:
  ShadowTestWorld();
  /// The same world on `gpu` (an OpenGL device, say) in place of the
  /// recording device; `gpu` is created and outlives the world.
  explicit ShadowTestWorld(platform::GpuDevice& gpu);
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
  /// An entity named `name` at `at` (under `parent`, if any) whose mesh has
  /// `flags` and draws the triangle list `indices` over `positions` (its own
  /// space) in one draw node, every vertex `colour` (ARGB) with its normal
  /// up; its material has `texture` (if any) as its one stage, mapped with
  /// (u, v) = (x, z). Its streams are on the device.
  QySgEntityNode* MeshEntity(const char* name, const QyVector3& at, std::uint16_t flags,
                             std::span<const QyVector3> positions, std::span<const std::uint16_t> indices,
                             std::uint32_t colour, QyNodeBase* texture = nullptr, QySgNode* parent = nullptr);
  /// The entity's one draw node.
  static QyEntityDrawNode& DrawNodeOf(QySgEntityNode* entity);
  /// The section the entity's draw gives for its draw node, ambient colour
  /// (0, 0, 0, 1).
  static QySectionWithLights Section(QySgEntityNode* entity);
  /// Keeps `node` until the world goes (detached then).
  void Keep(const QyNodePtr& node) { m_aNodes.push_back(node); }

  platform::HeadlessGpuDevice device;
  QyTextureManager textures;
  QyMaterialManager materials;
  QyWindowManager windows;
  QyCameraManager cameras;
  QySgCameraNode* camera = nullptr;

 private:
  void Start(platform::GpuDevice& gpu);
  // Instances `resource` (kept with its definition) as `name` at `at`.
  QySgEntityNode* Place(const char* name, const QyVector3& at, QyResEntity* resource, QySgNode* parent);

  QyNodePtr m_pWindow;
  std::vector<QyNodePtr> m_aDefinitions;
  std::vector<QyNodePtr> m_aResources;
  std::vector<QyNodePtr> m_aNodes;
  std::vector<QyNodePtr> m_aMaterials;
};
