/*
 * Brings up a headless engine, gathers the managers the overlay works with, and starts the overlay
 * on top of them, so that tests can script devices and step frames. The input setters only change
 * device state; Frame lets the engine take that state in before the overlay updates. Construction
 * can stop early, leaving IsReady false and pointers null, so a test must check IsReady before it
 * uses the accessors that dereference them.
 */
#include "tests/support/OverlayWorld.h"

#include <cstring>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyClockManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyWindowManager.h"
#include "platform/Window.h"

namespace {

constexpr const char* kNames[] = {"QyNavmeshManager",  "QyAmBXLiteManager",  "QyEntityManager",
                                  "QyParticleManager", "QyAnimationManager", "QyPhysicsManager",
                                  "QyAreaManager",     "QyAudioManager",     "QyGadgetManager"};

}  // namespace

// Only a manager made here enters m_aOwned; an existing one is renamed but stays with its owner.
template <typename Manager>
Manager* OverlayWorld::Adopt(Manager* existing, const char* name) {
  Manager* manager = existing;
  if (!manager) {
    auto made = std::make_unique<Manager>();
    manager = made.get();
    m_aOwned.push_back(std::move(made));
  }
  manager->SetName(name);
  return manager;
}

OverlayWorld::OverlayWorld(bool withGamepad, std::uint32_t padPovs) {
  if (!m_engine.IsReady()) return;
  if (withGamepad) m_uiPad = m_engine.Input().AttachGamepad("Test Pad", 4, 12, padPovs);
  // Objects 0 to 3 are axes and 4 to 15 buttons, so point of view n is object 16 + n. Each is set
  // to rest explicitly, because 0 would read as held up.
  for (std::uint32_t pov = 0; withGamepad && pov < padPovs; ++pov)
    m_engine.Input().SetGamepadValue(m_uiPad, 16 + pov, 0xFFFF);
  if (m_engine.InitInput() != 1) return;
  m_pCameras = Adopt(QyCameraManager::Find(), "QyCameraManager");
  m_pPortals = Adopt(QyPortalManager::Find(), "QyPortalManager");
  m_pLights = Adopt(QyLightManager::Find(), "QyLightManager");
  m_pMaterials = Adopt(QyMaterialManagerBase::Find(), "QyMaterialManager");
  m_pTextures = Adopt(QyTextureManagerBase::Find(), "QyTextureManager");
  m_pDebug = std::make_unique<RecordingDebugManager>();
  // The world keeps plain pointers to these nodes and never deletes them itself; the destructor
  // leaves them to the manager's DestroyDefNodes.
  m_pMaterial2D = new QyDefMaterialNode;
  m_pMaterial2D->SetName("Qy_Material_QyROS_Tex2D");
  m_pMaterials->AppendDefNode(m_pMaterial2D);
  m_pMaterial3D = new QyDefMaterialNode;
  m_pMaterial3D->SetName("Qy_Material_QyROS_Tex3D");
  m_pMaterials->AppendDefNode(m_pMaterial3D);
  for (const char* name : kNames) m_aNamed.push_back(std::make_unique<NamedManager>(name));

  m_pDebugCamera = new QySgCameraNode;
  m_pDebugCamera->SetName("QyDebugCamera");
  m_pCurrentCamera = new QySgCameraNode;
  m_pCurrentCamera->SetName("GameCamera");
  m_pCameras->AppendSgNode(m_pCurrentCamera);
  m_pCameras->SetDebugCamera(m_pDebugCamera);
  m_pCameras->SetCurrentCamera(m_pCurrentCamera);

  m_pDefaultWindow = new QySgWindowNode;
  m_pDefaultWindow->SetName("QyDefaultWindow");
  QyWindowManager::Get().AppendSgNode(m_pDefaultWindow);

  // The overlay starts last, once the managers, materials, cameras and default window are in
  // place.
  Overlay().Init();
  Overlay().PostInit();
  m_bReady = true;
}

// The overlay is shut down first, while the managers it works with still exist, and nodes go
// before the managers that list them. The null checks cover a constructor that returned early.
OverlayWorld::~OverlayWorld() {
  if (QyROSManager* overlay = QyROSManager::Find()) overlay->PreShutdown();
  if (QyWindowManager* windows = QyWindowManager::Find()) windows->DestroySgNodes();
  if (m_pCameras) {
    m_pCameras->Shutdown();
    m_pCameras->DestroySgNodes();
  }
  m_aNamed.clear();
  if (m_pMaterials) m_pMaterials->DestroyDefNodes();
  if (m_pTextures) m_pTextures->DestroyDefNodes();
  // The loop after this ends the world's own managers in reverse order of making, an order that
  // clearing a vector does not promise. m_engine is declared first, so it outlives them all.
  m_pDebug.reset();
  while (!m_aOwned.empty()) m_aOwned.pop_back();
}

QyROSManager& OverlayWorld::Overlay() {
  return QyROSManager::Get();
}

QyClockManager& OverlayWorld::Clock() {
  return QyClockManager::Get();
}

// Searches only the managers made from kNames, comparing text; the adopted ones are not found
// here.
QyManagerBase* OverlayWorld::Named(const char* name) const {
  for (const auto& manager : m_aNamed) {
    if (std::strcmp(manager->GetName(), name) == 0) return manager.get();
  }
  return nullptr;
}

void OverlayWorld::Frame() {
  m_engine.Frame();
  Overlay().Update();
}

void OverlayWorld::EnterDebugMode() {
  Overlay().SetAdministrator(Overlay().GetAccessValue());
  Tap(83);  // Num Lock
}

void OverlayWorld::SetKey(std::uint32_t usage, bool down) {
  m_engine.Input().SetKey(static_cast<platform::Scancode>(usage), down);
}

// The modifier goes down together with the key, but comes up after the second frame, so its
// release is first seen at the next Frame.
void OverlayWorld::Tap(std::uint32_t usage, std::uint32_t modifier) {
  if (modifier) SetKey(modifier, true);
  SetKey(usage, true);
  Frame();
  SetKey(usage, false);
  Frame();
  if (modifier) SetKey(modifier, false);
}

void OverlayWorld::SetButton(std::uint32_t index, bool down) {
  m_engine.Input().SetMouseButton(index, down);
}

// The virtual screen spans 0 to 1000 both ways. With the cursor put at screen (0, 0), its
// window-relative position is the client corner negated: a corner at (100, 50) reads as (-100,
// -50), so subtracting it adds the corner back and yields screen coordinates.
void OverlayWorld::PlaceCursor(float x, float y) {
  platform::Window& window = m_engine.Window();
  // The client area's top-left corner on the screen.
  m_engine.Input().PlaceCursor(platform::Point{0, 0});
  const platform::Point corner = m_engine.Platform().input().CursorPosition(window);
  const platform::Rect client = window.ClientRect();
  const int px = QyFloatToInt(x * static_cast<float>(client.Width()) / 1000.0f + 0.5f);
  const int py = QyFloatToInt(y * static_cast<float>(client.Height()) / 1000.0f + 0.5f);
  m_engine.Input().PlaceCursor(platform::Point{px - corner.x, py - corner.y});
}

// m_uiPad stays 0 unless the world was built with a gamepad, so the pad setters need one.
void OverlayWorld::SetPadButton(std::uint32_t index, bool down) {
  // Objects: the 4 axes, then the buttons.
  m_engine.Input().SetGamepadValue(m_uiPad, 4 + index, down ? 0x80 : 0);
}

void OverlayWorld::SetPadPov(std::int32_t value) {
  // Objects: the 4 axes, the 12 buttons, then the points of view.
  m_engine.Input().SetGamepadValue(m_uiPad, 16, value);
}
