#pragma once
// The engine with its input devices scripted and the managers the overlay
// reaches, for tests of the overlay manager and its windows.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyManagerBase.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/RecordingDebugManager.h"

class QyClockManager;
class QyROSManager;

/// A manager known only by its name, for the debug-drawing keys.
class NamedManager : public QyManagerBase {
 public:
  explicit NamedManager(const char* name) { SetName(name); }
};

/// The engine (`HeadlessInputEngine`, input initialised) with the overlay
/// manager initialised, plus (the engine's own where its start-up made them,
/// else made here) the camera manager with a debug camera
/// ("QyDebugCamera") and a current camera, the portal and light managers, a
/// recording debug manager, a default window "QyDefaultWindow" in the window
/// manager, the material manager with the overlay's two materials, the
/// texture manager, and named managers for every name the debug keys toggle.
class OverlayWorld {
 public:
  /// With `withGamepad`, a game controller "Test Pad" (4 axes, 12 buttons,
  /// `padPovs` points of view at rest, the default map) is attached before
  /// the input manager starts.
  explicit OverlayWorld(bool withGamepad = false, std::uint32_t padPovs = 0);
  ~OverlayWorld();

  bool IsReady() const { return m_bReady; }
  HeadlessInputEngine& Engine() { return m_engine; }
  QyROSManager& Overlay();
  QyClockManager& Clock();
  QyCameraManager& Cameras() { return *m_pCameras; }
  QyPortalManager& Portals() { return *m_pPortals; }
  QyLightManager& Lights() { return *m_pLights; }
  QyMaterialManagerBase& Materials() { return *m_pMaterials; }
  RecordingDebugManager& Debug() { return *m_pDebug; }
  QyDefMaterialNode* Material2D() const { return m_pMaterial2D; }
  QyDefMaterialNode* Material3D() const { return m_pMaterial3D; }
  QySgCameraNode* DebugCamera() const { return m_pDebugCamera; }
  QySgCameraNode* CurrentCamera() const { return m_pCurrentCamera; }
  QySgWindowNode* DefaultWindow() const { return m_pDefaultWindow; }
  /// A named manager made by the world, or null.
  QyManagerBase* Named(const char* name) const;

  /// One frame: the devices are polled, then the overlay updates.
  void Frame();
  /// Switches debug mode on through the administrator attribute.
  void EnterDebugMode();
  /// Presses and releases a key over two frames (while `modifier`, when
  /// not 0, is held).
  void Tap(std::uint32_t usage, std::uint32_t modifier = 0);
  /// Key down or up, taken in at the next frame.
  void SetKey(std::uint32_t usage, bool down);
  /// Mouse button (0 left, 1 right, 2 middle) down or up.
  void SetButton(std::uint32_t index, bool down);
  /// Puts the cursor at a virtual-screen point of the main window.
  void PlaceCursor(float x, float y);
  /// A button of the test pad (raw index 0 to 11) down or up.
  void SetPadButton(std::uint32_t index, bool down);
  /// The test pad's first point of view: hundredths of a degree clockwise
  /// from up, or 0xFFFF at rest.
  void SetPadPov(std::int32_t value);

 private:
  // The engine's manager when there is one, else a new one the world owns;
  // named `name` either way.
  template <typename Manager>
  Manager* Adopt(Manager* existing, const char* name);

  HeadlessInputEngine m_engine;
  bool m_bReady = false;
  std::uint64_t m_uiPad = 0;
  // The managers in use, and those the world made itself.
  QyCameraManager* m_pCameras = nullptr;
  QyPortalManager* m_pPortals = nullptr;
  QyLightManager* m_pLights = nullptr;
  QyMaterialManagerBase* m_pMaterials = nullptr;
  QyTextureManagerBase* m_pTextures = nullptr;
  std::vector<std::unique_ptr<QyManagerBase>> m_aOwned;
  std::unique_ptr<RecordingDebugManager> m_pDebug;
  QyDefMaterialNode* m_pMaterial2D = nullptr;
  QyDefMaterialNode* m_pMaterial3D = nullptr;
  std::vector<std::unique_ptr<NamedManager>> m_aNamed;
  QySgCameraNode* m_pDebugCamera = nullptr;
  QySgCameraNode* m_pCurrentCamera = nullptr;
  QySgWindowNode* m_pDefaultWindow = nullptr;
};
