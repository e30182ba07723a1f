#pragma once
// The engine's portal manager: which areas the camera can see.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

class QySgCameraNode;
class QySgNode;

/// Bits of the portal manager's debug word.
enum : std::uint32_t {
  /// Portal debugging on.
  QY_PORTAL_DEBUG = 0x1,
  /// The camera used for portal culling is frozen.
  QY_PORTAL_FREEZE_CAMERA = 0x2,
};

/// Marks each frame the areas reached through portals from the camera's
/// area. Portal culling runs while the manager is enabled (base flag 0x1).
///
/// So far it holds its debug word; the visibility pass that a scene's
/// drawing calls marks nothing yet (the areas' portals come with the areas).
/// Named "QyPortalManager" from its construction. Main thread only.
class QyPortalManager : public QyManagerBase {
 public:
  QyPortalManager();
  ~QyPortalManager() override;

  /// The portal manager, or null.
  static QyPortalManager* Find() { return ms_pInstance; }

  /// The debug word (`QY_PORTAL_DEBUG`, `QY_PORTAL_FREEZE_CAMERA`).
  std::uint32_t GetDebugBits() const { return m_uiDebugBits; }
  void SetDebugBits(std::uint32_t bits) { m_uiDebugBits = bits; }

  /// The per-frame visibility pass of `scene` seen from `camera`: which of
  /// the scene's areas are visible and through which view volumes.
  virtual void ProcessScene(QySgNode* /*scene*/, QySgCameraNode* /*camera*/) {}

 private:
  static QyPortalManager* ms_pInstance;
  std::uint32_t m_uiDebugBits = 0;
};
