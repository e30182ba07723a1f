/*
 * Gives a GUI layer an engine window and scene of its own so that it is drawn into a texture.
 * Building puts the window ahead of the others, hangs the scene under it, binds the texture and
 * links the node into the scene. When the engine reaches the node, Render points the root
 * coordinate system at the node's own one, draws the layer and points it back. A missing texture
 * leaves no own system and no bound target, so drawing and enabling are both refused.
 */
#include "gui/QySgRenderTarget.h"

#include <string>
#include <vector>

#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "gui/CoordSystem.h"
#include "gui/Layer.h"
#include "gui/Log.h"

namespace Gui {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Changes the enabled bit alone and keeps the other flags; a null node is skipped, as window and
// scene exist only if their managers were found.
void SetNodeEnabled(QyNodeBase* node, bool enabled) {
  if (!node) return;
  const std::uint32_t flags = node->GetBaseFlags();
  node->SetBaseFlags(enabled ? (flags | QY_BASEFLAG_ENABLED) : (flags & ~QY_BASEFLAG_ENABLED));
}

// Puts `window` first in the windows the frame draws, the others keeping
// their order.
void PutWindowFirst(QyWindowManager& windows, QySgWindowBaseNode* window) {
  // The handles are copied first because removing windows changes the list being walked, and the
  // copies hold the nodes while they are off it.
  std::vector<QyNodePtr> others;
  for (std::uint32_t i = 0; i < windows.GetWindows().GetCount(); ++i)
    others.push_back(windows.GetWindows()[i]);
  for (const QyNodePtr& other : others) windows.RemoveWindow(static_cast<QySgWindowBaseNode*>(other.Get()));
  windows.AppendWindow(window);
  for (const QyNodePtr& other : others) {
    // Skips `window` if it was listed before, so it is not appended twice: A, W, B becomes W, A,
    // B.
    if (other.Get() != window) windows.AppendWindow(static_cast<QySgWindowBaseNode*>(other.Get()));
  }
}

}  // namespace

QyNodePtr QySgRenderTarget::Create(CoordSystem* rootSystem, const char* nodeName, const char* textureName,
                                   Layer* layer, std::int32_t width, std::int32_t height) {
  // The counted handle holds the node before Build links it into the scene.
  QyNodePtr handle(new QySgRenderTarget(rootSystem, layer));
  static_cast<QySgRenderTarget*>(handle.Get())->Build(nodeName, textureName, width, height);
  return handle;
}

void QySgRenderTarget::ReleaseHandle(QyNodePtr& handle) {
  handle.DetachAndRelease();
}

QySgRenderTarget::QySgRenderTarget(CoordSystem* rootSystem, Layer* layer)
    : m_pLayer(layer), m_pRootSystem(rootSystem) {}

void QySgRenderTarget::Build(const char* nodeName, const char* textureName, std::int32_t width,
                             std::int32_t height) {
  const std::string name = nodeName ? nodeName : "";
  SetName(name.c_str());
  QyNodePtr camera;
  if (QyCameraManager* cameras = QyCameraManager::Find()) camera = cameras->FindSgByName("QyDefaultCamera");
  QySceneGraphManager* scenes = QySceneGraphManager::Find();
  QyWindowManager* windows = QyWindowManager::Find();
  if (windows) {
    m_window = windows->NewWindowNode();
    auto* window = static_cast<QySgWindowNode*>(m_window.Get());
    window->SetPosition(0.0f, 0.0f);
    // A virtual screen without a positive size falls back to 1000, so the window does not get an
    // empty extent.
    const float extentX =
        windows->GetVirtualScreenWidth() > 0.0f ? windows->GetVirtualScreenWidth() : 1000.0f;
    const float extentY =
        windows->GetVirtualScreenHeight() > 0.0f ? windows->GetVirtualScreenHeight() : 1000.0f;
    window->SetSize(extentX, extentY);
    window->SetClearColour(kOpaqueWhite);
    window->SetName((name + "window").c_str());
    window->SetCamera(dynamic_cast<QySgCameraNode*>(camera.Get()));
    PutWindowFirst(*windows, window);
  }
  if (scenes) {
    m_scene = scenes->CreateScene();
    if (QySgNode* scene = GetScene()) {
      scene->SetName(name.c_str());
      if (QySgWindowNode* window = GetWindow()) window->AddSceneRoot(scene);
    }
  }
  QyNodePtr texture;
  if (QyTextureManagerBase* textures = QyTextureManagerBase::Find())
    texture = textures->FindDefByName(textureName);
  auto* definition = dynamic_cast<QyDefTextureNode*>(texture.Get());
  if (!definition) {
    Log("QySgRenderTarget: texture %s not found", textureName ? textureName : "");
  } else if (QySgWindowNode* window = GetWindow()) {
    static_cast<QySgWindowBaseNode*>(window)->SetRenderTarget(definition, 0);
    m_bHasTarget = true;
  }
  if (QySgNode* scene = GetScene()) scene->AddChildFirst(this);
  // One -1 replaces both sizes: 64 by -1 on a 512 by 256 texture gives 512 by 256. The resource's
  // size steps in where the definition has none.
  if (definition && (width == -1 || height == -1)) {
    width = static_cast<std::int32_t>(definition->GetWidth());
    height = static_cast<std::int32_t>(definition->GetHeight());
    if (const auto* resource = dynamic_cast<const QyResTextureBase*>(definition->GetResource())) {
      if (width <= 0) width = resource->m_usWidth;
      if (height <= 0) height = resource->m_usHeight;
    }
  }
  // Copying the root keeps its reference size; the override is then cleared so that the copy
  // stands for itself, and the screen becomes the target. A size of 0 or less leaves no own
  // system, and Render then draws nothing.
  if (definition && m_pRootSystem && width > 0 && height > 0) {
    m_pOwnSystem = std::make_unique<CoordSystem>();
    m_pOwnSystem->CopyFrom(*m_pRootSystem);
    m_pOwnSystem->SetOverride(nullptr);
    m_pOwnSystem->SetScreenSize(width, height);
  }
  SetEnabled(false);
}

QySgRenderTarget::~QySgRenderTarget() {
  // The root has to let go of the own system before it is destroyed, or it would keep a dangling
  // pointer. An override set by another target stays.
  if (m_pRootSystem && m_pRootSystem->GetOverride() == m_pOwnSystem.get())
    m_pRootSystem->SetOverride(nullptr);
  m_pOwnSystem.reset();
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    if (QySgWindowNode* window = GetWindow()) windows->RemoveWindow(window);
  }
  m_scene.DetachAndRelease();
  m_window.DetachAndRelease();
}

QySgWindowNode* QySgRenderTarget::GetWindow() const {
  return static_cast<QySgWindowNode*>(m_window.Get());
}

QySgNode* QySgRenderTarget::GetScene() const {
  return dynamic_cast<QySgNode*>(m_scene.Get());
}

void QySgRenderTarget::SetEnabled(bool enabled) {
  // Without its texture the window never draws.
  enabled = enabled && m_bHasTarget;
  SetNodeEnabled(m_window.Get(), enabled);
  SetNodeEnabled(m_scene.Get(), enabled);
}

// Asks the window alone, since SetEnabled switches window and scene together; without a window the
// answer is false.
bool QySgRenderTarget::IsEnabled() const {
  const QyNodeBase* window = m_window.Get();
  return window && (window->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

void QySgRenderTarget::BeginLayer() {
  if (m_pRootSystem && m_pOwnSystem) m_pRootSystem->SetOverride(m_pOwnSystem.get());
}

// Clears the override rather than restoring an earlier one, so pairs of BeginLayer and EndLayer on
// one root must not nest.
void QySgRenderTarget::EndLayer() {
  if (m_pRootSystem && m_pOwnSystem) m_pRootSystem->SetOverride(nullptr);
}

void QySgRenderTarget::Render() {
  // No texture: nothing is drawn.
  if (!m_pLayer || !m_pOwnSystem) return;
  BeginLayer();
  m_pLayer->Render(false);
  EndLayer();
  // Comes after the layer is drawn, so that a change to the own system is still marked during the
  // draw.
  m_pOwnSystem->ClearChanged();
}

}  // namespace Gui
