/*
 * Brings up the whole engine for effect tests and gives access to what it renders. The constructor
 * opens the main window, then starts the managers, and leaves the started flag false if either
 * step fails. Window selects the default window for both update and draw, and DrawRecorded goes
 * through it before drawing the recorded lists. Texel depends on Handle to get from a texture
 * definition to its device texture.
 */
#include "tests/support/EffectsWorld.h"

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/shell/QySettingsFile.h"

EffectsWorld::EffectsWorld() {
  if (!m_engine.OpenFocusedMainWindow()) return;
  if (m_engine.App().InitManagers() != 1) return;
  QyWindowManager::Get().SetActive(1);
  m_bStarted = true;
}

EffectsWorld::~EffectsWorld() {
  // Window may have left pointers in the manager, so they are cleared before the managers shut
  // down.
  if (QyWindowManager* manager = QyWindowManager::Find()) {
    manager->SetCurrentUpdateWindow(nullptr);
    manager->SetCurrentDrawWindow(nullptr);
  }
  if (m_bStarted) m_engine.App().ShutdownManagers();
}

QySgWindowBaseNode* EffectsWorld::Window() {
  QyWindowManager* manager = QyWindowManager::Find();
  if (!manager) return nullptr;
  QySgWindowBaseNode* window = manager->GetDefaultWindow();
  manager->SetCurrentUpdateWindow(window);
  manager->SetCurrentDrawWindow(window);
  return window;
}

platform::GpuHandle EffectsWorld::Handle(QyNodeBase* texture) {
  // A cast of null gives null, so a null node, another node type and a definition without a
  // resource all end in 0.
  auto* definition = dynamic_cast<QyDefTextureNode*>(texture);
  auto* resource = definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
  return resource ? resource->GetDeviceTexture() : 0;
}

std::uint32_t EffectsWorld::Texel(QyNodeBase* texture, std::uint32_t x, std::uint32_t y) {
  return Gpu().targetPixel(Handle(texture), x, y);
}

void EffectsWorld::DrawRecorded() {
  QySgWindowBaseNode* window = Window();
  if (!window) return;
  const std::uint32_t update = QyFrameState::GetUpdateBufferIndex();
  const std::uint32_t draw = QyFrameState::GetDrawBufferIndex();
  // Drawing normally reads the other buffer of the pair. With update 0 and draw 1, the pair
  // becomes (0, 0) for the draw and goes back to (0, 1) afterwards.
  QyFrameState::SetBufferIndices(update, update);
  window->DrawRenderLists();
  QyFrameState::SetBufferIndices(update, draw);
}

namespace {

// Reaches the window manager's protected setter of its windowed flag.
struct WindowedFlag : QyWindowManager {
  // Naming the setter through the derived struct satisfies protected access, and the resulting
  // member pointer can still be applied to a plain manager.
  static void Set(QyWindowManager& manager, std::uint32_t windowed) {
    (manager.*(&WindowedFlag::SetWindowed))(windowed);
  }
};

}  // namespace

void EffectsWorld::SetWindowed(std::uint32_t windowed) {
  if (QyWindowManager* manager = QyWindowManager::Find()) WindowedFlag::Set(*manager, windowed);
}

int EffectsWorld::ApplySettings(const char* text) {
  return QyParseSettings(text);
}
