/*
 * Runs a window's frame on the device. BeginFrame opens the scene, binds the target, sets the
 * viewport and clears; Draw then issues the recorded lists and closes the scene, so the two belong
 * together in that order. The target's size is kept in the window manager and the bound surface
 * and face in QyDeviceState, and SetRenderTarget updates both. Direct device calls are skipped
 * when there is no device.
 */
#include "engine/render/QySgWindowNode.h"

#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QyWindowManager.h"

QySgWindowNode::QySgWindowNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgWindowNode, QySgNode, "QWIN", 1644, QyWindowManager::Find())

void QySgWindowNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgWindowBaseNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_WINDOW_ICON, QY_WINDOW_ICON);
}

void QySgWindowNode::Render() {
  if (GetCamera()) {
    QySgWindowBaseNode::Render();
  } else {
    RenderContents();
  }
}

// Virtual units run from 0 to 1000 across the target, whatever its size. Edges are converted and
// clamped first and the size is their difference, so the result stays inside the target. On a 100
// x 100 target, x -100 with width 1200 gives edges -10 and 110, clamped to 0 and 100; y 900 with
// height 500 gives 90 and 140, which leaves a height of 10.
platform::GpuViewport QySgWindowNode::ViewportInPixels(float x, float y, float width, float height,
                                                       std::uint32_t targetWidth,
                                                       std::uint32_t targetHeight) {
  const float sx = static_cast<float>(targetWidth) / 1000.0f;
  const float sy = static_cast<float>(targetHeight) / 1000.0f;
  const float rightSum = x * sx + width * sx;
  const float bottomSum = y * sy + height * sy;
  auto limit = [](std::int32_t value, std::uint32_t most) {
    if (value < 0) return 0u;
    return static_cast<std::uint32_t>(value) > most ? most : static_cast<std::uint32_t>(value);
  };
  const std::uint32_t left = limit(QyFloatToInt(x * sx), targetWidth);
  const std::uint32_t top = limit(QyFloatToInt(y * sy), targetHeight);
  // The far edges round up, so a partly covered last column or row is kept.
  const std::uint32_t right = limit(QyFloatToInt(std::ceil(rightSum)), targetWidth);
  const std::uint32_t bottom = limit(QyFloatToInt(std::ceil(bottomSum)), targetHeight);
  // The edges are unsigned: an empty or reversed span must become 0 here, or the subtraction would
  // wrap.
  return platform::GpuViewport{left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0,
                               0.0f, 1.0f};
}

void QySgWindowNode::SetViewportConstant() {
  const float value[4] = {1.0f, -1.0f, 1.0f / (1000.0f * 0.5f), -1.0f / (1000.0f * 0.5f)};
  QyDeviceState::Get().SetVertexConstants(4, value, 1);
}

void QySgWindowNode::BeginFrame() {
  const std::uint32_t frame = QyFrameState::GetDrawBufferIndex();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  QySetSceneOpen(1);
  if (device) device->BeginScene();
  // Comes before the size is read below, because this call stores the new target's size in the
  // manager.
  SetRenderTarget(GetRenderTarget(), GetCubeFace(), true);
  std::uint32_t width = 1024;
  std::uint32_t height = 768;
  if (QyWindowManager* manager = QyWindowManager::Find()) {
    width = manager->GetRenderTargetWidth();
    height = manager->GetRenderTargetHeight();
  }
  const FrameRecord& record = GetFrameRecord(frame);
  QyDeviceState::Get().SetViewport(ViewportInPixels(record.m_afViewport[0], record.m_afViewport[1],
                                                    GetWidth(), GetHeight(), width, height));
  // Mask 15 lets the clear write alpha too; the 7 set afterwards keeps later drawing from changing
  // it.
  QyResTexture::SetColourWriteMask(15);
  // The low three bits select colour, depth and stencil: 0x1F clears all three, 6 keeps the
  // colour, and 8 makes no call.
  if ((GetWindowFlags() & 7u) != 0 && device)
    device->Clear(GetWindowFlags() & 7u, record.m_uiClearColour, 1.0f, 0);
  QyResTexture::SetColourWriteMask(7);
  SetViewportConstant();
}

void QySgWindowNode::Draw() {
  DrawRenderLists();
  if (platform::GpuDevice* device = QyDeviceState::Get().GetDevice()) device->EndScene();
  QySetSceneOpen(0);
}

void QySgWindowNode::SetRenderTarget(QyNodeBase* texture, std::uint32_t face, bool own) {
  QyWindowManager* manager = QyWindowManager::Find();
  QyDeviceState& state = QyDeviceState::Get();
  platform::GpuDevice* device = state.GetDevice();
  auto* target = dynamic_cast<QyDefTextureNode*>(texture);
  auto* resource = target ? dynamic_cast<QyResTexture*>(target->GetResource()) : nullptr;
  if (target && resource) {
    if (manager) {
      manager->SetRenderTargetSize(resource->m_usWidth, resource->m_usHeight);
      manager->SetCurrentRenderTarget(texture);
    }
    const platform::GpuHandle surface = resource->GetDeviceTexture();
    // Without a device texture, the size and current target are already recorded but the device
    // binding stays as it was.
    if (surface) {
      // Each face of a cube texture is a target of its own.
      if ((state.GetColourSurface() != surface || state.GetColourFace() != face) && device) {
        device->SetRenderTarget(surface, face);
        state.ForgetViewport();
        if (manager && manager->GetTargetDepthStencil())
          device->SetDepthStencil(manager->GetTargetDepthStencil());
        state.SetColourSurface(surface);
        state.SetColourFace(face);
      }
      if (own && manager) manager->SetOwnTarget(texture);
    }
    return;
  }
  // Surface 0 stands for the back buffer, so the device is left alone when that is already bound.
  if (state.GetColourSurface() != 0 && device) {
    device->SetRenderTarget(0, 0);
    state.ForgetViewport();
    device->SetDepthStencil(device->BackBufferDepthStencil());
  }
  state.SetColourSurface(0);
  state.SetColourFace(0);
  if (manager) {
    manager->SetRenderTargetSize(0, 0);
    manager->SetCurrentRenderTarget(nullptr);
    manager->SetOwnTarget(nullptr);
  }
}
