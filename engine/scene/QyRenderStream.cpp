/*
 * Runs rings of vertex buffers that the processor rewrites while the device draws an earlier one,
 * and maps resource parts to such streams. A writer either hands a whole stream to Update or
 * brackets its own writes with LockCurrent and UnlockAndAdvance; both ways end by moving the ring
 * on. The override pairs its part list with the position streams by index, so the two must change
 * together. Its lookups share one cursor that only moves forward until it is reset.
 */
#include "engine/scene/QyRenderStream.h"

#include <algorithm>
#include <cstring>

#include "engine/draw/QyCurrentDevice.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/scene/QyResEntity.h"

QyRenderStreamBase::QyRenderStreamBase(std::uint32_t type, QyResEntity* owner, std::uint32_t buffers)
    : m_pOwner(owner),
      m_uiPartIndex(owner ? owner->GetPartIndex() : 0),
      m_uiVertexCount(owner ? owner->GetVertexCount() : 0),
      m_uiWriteIndex(buffers > 1 ? 1 : 0),
      m_uiBufferCount(std::max<std::uint32_t>(buffers, 1)),
      m_uiType(type),
      m_uiElementSize(type < QyResEntity::STREAM_TYPES ? QyResEntity::ELEMENT_SIZES[type] : 16) {}

// The holder array is sized from the base's buffer count, already raised to at least 1, not from
// the raw argument.
QyRenderStream::QyRenderStream(std::uint32_t type, QyResEntity* owner, std::uint32_t buffers)
    : QyRenderStreamBase(type, owner, buffers), m_aHolders(QyD3dRenderStream::CreateArray(m_uiBufferCount)) {
  if (!owner) return;
  owner->SetResourceFlags(owner->GetResourceFlags() | QY_RESENTITY_DYNAMIC);
  // The owner's position set numbered by the type index fills every buffer.
  const std::span<const std::uint8_t> data = owner->GetStreamData(QyResEntity::POSITIONS, type);
  for (std::uint32_t i = 0; i < m_uiBufferCount; ++i) {
    owner->CreateVertexBuffer(m_aHolders[i], data.empty() ? nullptr : data.data(), 16, m_uiVertexCount);
  }
}

QyRenderStream::~QyRenderStream() {
  for (std::uint32_t i = 0; i < m_uiBufferCount; ++i) {
    // A buffer still locked is unlocked before its release; only the one at the write index can
    // be.
    if (m_bLocked && i == m_uiWriteIndex && m_aHolders[i].m_hBuffer && QyCurrentDevice())
      QyCurrentDevice()->UnlockBuffer(m_aHolders[i].m_hBuffer);
    QyRenderStreamRegistry::Get().Remove(&m_aHolders[i]);
    m_aHolders[i].Release();
  }
}

// With three buffers, write 1 and draw 0 become 2 and 1, then 0 and 2: the buffer just written is
// the next one drawn. A single buffer keeps both at 0.
void QyRenderStream::Advance() {
  m_uiWriteIndex = (m_uiWriteIndex + 1) % m_uiBufferCount;
  m_uiDrawIndex = (m_uiDrawIndex + 1) % m_uiBufferCount;
}

void QyRenderStream::Update(const void* data, std::uint32_t first, std::int32_t last) {
  // `end` is exclusive: last = 9 gives 10, a negative last gives the vertex count.
  const std::uint32_t end = last < 0 ? m_uiVertexCount : static_cast<std::uint32_t>(last) + 1;
  if (data && first < end && end <= m_uiVertexCount && m_pOwner) {
    // `data` holds the whole stream; the range is taken from it.
    const auto* bytes =
        static_cast<const std::uint8_t*>(data) + static_cast<std::size_t>(first) * m_uiElementSize;
    m_pOwner->UpdateStreamRange(m_aHolders[m_uiWriteIndex], bytes, m_uiElementSize, first, end - first, true);
  }
  // The ring moves on even when the range was rejected and nothing was written.
  Advance();
}

void* QyRenderStream::LockCurrent(std::uint32_t first) {
  QyD3dRenderStream& holder = m_aHolders[m_uiWriteIndex];
  platform::GpuDevice* device = QyCurrentDevice();
  // One lock at a time: a second call before UnlockAndAdvance gets null.
  if (m_bLocked || !device || !holder.m_hBuffer || first >= m_uiVertexCount) return nullptr;
  void* bytes = device->LockBuffer(holder.m_hBuffer, first * m_uiElementSize,
                                   (m_uiVertexCount - first) * m_uiElementSize, platform::GPU_LOCK_DISCARD);
  m_bLocked = bytes != nullptr;
  return bytes;
}

void QyRenderStream::UnlockAndAdvance() {
  if (m_bLocked) {
    // Must come before Advance, which changes the write index that identifies the locked buffer.
    if (platform::GpuDevice* device = QyCurrentDevice())
      device->UnlockBuffer(m_aHolders[m_uiWriteIndex].m_hBuffer);
    m_bLocked = false;
  }
  Advance();
}

// --- The override ------------------------------------------------------------------------------

QyRenderStreamOverride::QyRenderStreamOverride() = default;

QyRenderStreamOverride::~QyRenderStreamOverride() = default;

void QyRenderStreamOverride::OnRelease() {
  for (auto& streams : m_aStreams) streams.clear();
  m_aParts.clear();
  m_uiCursor = 0;
  QyNodeBase::OnRelease();
}

QyRenderStream* QyRenderStreamOverride::GetStream(std::uint32_t type, std::uint32_t index) const {
  if (type >= STREAM_TYPES || index >= m_aStreams[type].size()) return nullptr;
  return m_aStreams[type][index].get();
}

void QyRenderStreamOverride::AddPositionStream(std::uint32_t part, std::unique_ptr<QyRenderStream> stream) {
  // The part list stays ascending: a part below the last entry goes before it.
  const auto at = std::upper_bound(m_aParts.begin(), m_aParts.end(), part);
  // Taken as a number before the insertion invalidates the iterator. Adding part 5 to {2, 5, 9}
  // gives offset 2, after the equal entry, and the stream goes to the same offset.
  const auto offset = at - m_aParts.begin();
  m_aParts.insert(at, part);
  m_aStreams[QyResEntity::POSITIONS].insert(m_aStreams[QyResEntity::POSITIONS].begin() + offset,
                                            std::move(stream));
}

void QyRenderStreamOverride::AddStream(std::uint32_t type, std::unique_ptr<QyRenderStream> stream) {
  // Position streams need a part number and are refused here; a refused stream is destroyed with
  // the argument.
  if (type == QyResEntity::POSITIONS || type >= STREAM_TYPES) return;
  m_aStreams[type].push_back(std::move(stream));
}

// Ask for parts in ascending order. With parts {2, 5}, asking for 3 moves the cursor to 5 and
// returns -1; 5 then returns 1, but 2 is not found again until ResetCursor. The result indexes the
// position streams.
std::int32_t QyRenderStreamOverride::Lookup(std::uint32_t part) {
  if (m_aParts.empty()) return -1;
  while (m_uiCursor + 1 < m_aParts.size() && m_aParts[m_uiCursor] < part) ++m_uiCursor;
  return m_aParts[m_uiCursor] == part ? static_cast<std::int32_t>(m_uiCursor) : -1;
}
