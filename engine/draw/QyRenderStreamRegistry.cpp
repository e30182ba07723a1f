/*
 * Makes and frees device vertex and index buffers from a stored description, and lets one registry
 * do so for a whole set of holders around a device reset. Release drops only the handle, so a
 * later Create can build an empty buffer of the same length, usage and pool. A holder takes itself
 * out of the registry when it is destroyed, because the registry keeps plain pointers.
 */
#include "engine/draw/QyRenderStreamRegistry.h"

#include <algorithm>

#include "engine/draw/QyCurrentDevice.h"
#include "engine/draw/QyDeviceState.h"

QyD3dRenderStream::~QyD3dRenderStream() {
  QyRenderStreamRegistry::Get().Remove(this);
  QyD3dRenderStream::Release();
}

void QyD3dRenderStream::Release() {
  if (m_hBuffer && QyCurrentDevice()) QyCurrentDevice()->ReleaseBuffer(m_hBuffer);
  m_hBuffer = 0;
}

void QyD3dRenderStream::Create() {
  if (m_hBuffer || m_uiLength == 0 || !QyCurrentDevice()) return;
  m_hBuffer = QyCurrentDevice()->CreateVertexBuffer(m_uiLength, m_uiUsage, m_Pool);
}

std::unique_ptr<QyD3dRenderStream[]> QyD3dRenderStream::CreateArray(std::uint32_t n) {
  return std::make_unique<QyD3dRenderStream[]>(n);
}

void QyD3dIndexRenderStream::Create() {
  if (m_hBuffer || m_uiLength == 0 || !QyCurrentDevice()) return;
  m_hBuffer = QyCurrentDevice()->CreateIndexBuffer(m_uiLength, m_uiUsage, m_Pool);
}

std::unique_ptr<QyD3dIndexRenderStream[]> QyD3dIndexRenderStream::CreateArray(std::uint32_t n) {
  return std::make_unique<QyD3dIndexRenderStream[]>(n);
}

QyRenderStreamRegistry& QyRenderStreamRegistry::Get() {
  static QyRenderStreamRegistry registry;
  return registry;
}

void QyRenderStreamRegistry::Add(QyD3dRenderStream* holder) {
  // A holder is listed at most once: Remove erases a single entry, so a duplicate would outlive
  // it.
  if (!holder || std::find(m_aHolders.begin(), m_aHolders.end(), holder) != m_aHolders.end()) return;
  m_aHolders.insert(m_aHolders.begin(), holder);
}

void QyRenderStreamRegistry::Remove(QyD3dRenderStream* holder) {
  auto it = std::find(m_aHolders.begin(), m_aHolders.end(), holder);
  if (it != m_aHolders.end()) m_aHolders.erase(it);
}

void QyRenderStreamRegistry::ReleaseAll() {
  for (QyD3dRenderStream* holder : m_aHolders) holder->Release();
}

void QyRenderStreamRegistry::RecreateAll() {
  for (QyD3dRenderStream* holder : m_aHolders) holder->Create();
}
