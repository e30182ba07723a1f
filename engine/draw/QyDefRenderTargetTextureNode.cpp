/*
 * Redirects drawing into a texture and can copy the result to a system-memory companion.
 * BeginRender saves the current target, viewport and depth surface in members, then binds this
 * texture; EndRender puts the saved values back, so the two calls belong in a pair around the
 * drawing. Device access goes through the shared device state, and target changes go through the
 * frame window manager.
 */
#include "engine/draw/QyDefRenderTargetTextureNode.h"

#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManagerBase.h"

namespace {

// Gives null for a null node, a node without a resource, and a resource of another type, so
// callers need one check.
QyResTexture* TextureResourceOf(const QyDefTextureNode* node) {
  return node ? dynamic_cast<QyResTexture*>(node->GetResource()) : nullptr;
}

}  // namespace

bool QyDefRenderTargetTextureNode::ReadBack() {
  QyResTexture* resource = TextureResourceOf(this);
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!resource || !device || !resource->GetDeviceTexture()) return false;
  if (!m_pCompanion) {
    QyTextureManagerBase* manager = QyTextureManagerBase::Find();
    if (!manager) return false;
    // The companion takes the target's size when it is first made and is reused by later calls.
    m_pCompanion = manager->CreateTexture(resource->m_usWidth, resource->m_usHeight,
                                          QY_TEXFLAG_SYSTEM_MEMORY | 1u, 1, nullptr, 0);
    if (!m_pCompanion) return false;
  }
  QyResTexture* companion = TextureResourceOf(static_cast<QyDefTextureNode*>(m_pCompanion.Get()));
  if (!companion) return false;
  return device->GetRenderTargetData(resource->GetDeviceTexture(), companion->GetDeviceTexture()) ==
         platform::GpuResult::Ok;
}

void QyDefRenderTargetTextureNode::BeginRender() {
  QyFrameWindows* manager = QyFrameWindows::Find();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  QyResTexture* resource = TextureResourceOf(this);
  if (!manager || !device || !resource) return;
  // All three old values are read before anything changes. There is one slot for each, so a second
  // BeginRender before EndRender would overwrite them.
  m_pPrevious.Reset(manager->GetOwnRenderTarget());
  m_SavedViewport = QyDeviceState::Get().GetViewport();
  m_hSavedDepth = device->GetDepthStencil();
  device->SetDepthStencil(0);
  device->SetRenderState(platform::GPU_RS_ZENABLE, 0);
  manager->BindRenderTarget(this, 0, false);
  // Set after the target is bound, because the device resets its viewport with a new render
  // target; EndRender keeps the same order.
  QyDeviceState::Get().SetViewport(
      platform::GpuViewport{0, 0, resource->m_usWidth, resource->m_usHeight, 0.0f, 1.0f});
  manager->SetViewportConstant();
}

void QyDefRenderTargetTextureNode::Clear(std::uint32_t flags, std::uint32_t colour) {
  if (platform::GpuDevice* device = QyDeviceState::Get().GetDevice())
    device->Clear(flags & 7u, colour, 1.0f, 0);
}

void QyDefRenderTargetTextureNode::EndRender() {
  QyFrameWindows* manager = QyFrameWindows::Find();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!manager || !device) return;
  device->SetDepthStencil(m_hSavedDepth);
  m_hSavedDepth = 0;
  manager->BindRenderTarget(m_pPrevious.Get(), 0, false);
  device->SetRenderState(platform::GPU_RS_ZENABLE, 1);
  QyDeviceState::Get().SetViewport(m_SavedViewport);
  manager->SetOwnRenderTarget(m_pPrevious.Get());
  m_pPrevious.Release();
}

QyVector3 QyDefRenderTargetTextureNode::GetTexelOffset() const {
  const QyResTexture* resource = TextureResourceOf(this);
  // The size test also prevents a division by zero. A 1000 by 500 texture gives (-0.5, -1.0, 0).
  if (!resource || resource->m_usWidth == 0 || resource->m_usHeight == 0) return QyVector3(0.0f, 0.0f, 0.0f);
  return QyVector3(-500.0f / static_cast<float>(resource->m_usWidth),
                   -500.0f / static_cast<float>(resource->m_usHeight), 0.0f);
}
