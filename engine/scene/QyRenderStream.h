#pragma once
// Vertex streams with their own rings of device buffers, written on the
// processor every frame, and the override that lets an instance draw chosen
// parts with them.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyRenderStreamRegistry.h"

class QyResEntity;

/// One vertex stream of a resource with its own device buffers.
class QyRenderStreamBase {
 public:
  virtual ~QyRenderStreamBase() = default;
  QyRenderStreamBase(const QyRenderStreamBase&) = delete;
  QyRenderStreamBase& operator=(const QyRenderStreamBase&) = delete;

  /// Rewrites elements `first` .. `last` (-1: the last vertex) of the buffer
  /// being written, then advances the ring.
  virtual void Update(const void* data, std::uint32_t first, std::int32_t last) = 0;

  QyResEntity* GetOwner() const { return m_pOwner; }
  std::uint32_t GetPartIndex() const { return m_uiPartIndex; }
  std::uint32_t GetVertexCount() const { return m_uiVertexCount; }
  std::uint32_t GetDrawIndex() const { return m_uiDrawIndex; }
  std::uint32_t GetWriteIndex() const { return m_uiWriteIndex; }
  std::uint32_t GetBufferCount() const { return m_uiBufferCount; }
  std::uint32_t GetType() const { return m_uiType; }
  std::uint32_t GetElementSize() const { return m_uiElementSize; }

 protected:
  QyRenderStreamBase(std::uint32_t type, QyResEntity* owner, std::uint32_t buffers);

  QyResEntity* m_pOwner;
  std::uint32_t m_uiPartIndex = 0;
  std::uint32_t m_uiVertexCount = 0;
  /// The buffer drawn.
  std::uint32_t m_uiDrawIndex = 0;
  /// The buffer written next: 1, or 0 with a single buffer.
  std::uint32_t m_uiWriteIndex = 0;
  std::uint32_t m_uiBufferCount = 1;
  std::uint32_t m_uiType = 0;
  std::uint32_t m_uiElementSize = 16;
};

/// A ring of N dynamic vertex buffers for one position set of a resource:
/// the processor writes one while the device draws the previous one.
class QyRenderStream : public QyRenderStreamBase {
 public:
  /// Sets the owner's flag 0x800 and makes `buffers` (at least 1) dynamic
  /// buffers, each filled with the owner's position set `type`.
  QyRenderStream(std::uint32_t type, QyResEntity* owner, std::uint32_t buffers);
  /// Releases every buffer and takes the holders off the registry.
  ~QyRenderStream() override;

  void Update(const void* data, std::uint32_t first, std::int32_t last) override;
  /// Locks the buffer being written from element `first` to the last
  /// vertex, discarding; null when it cannot be locked.
  void* LockCurrent(std::uint32_t first);
  /// Unlocks what `LockCurrent` locked and advances the ring.
  void UnlockAndAdvance();

  /// The holder drawn.
  const QyD3dRenderStream* GetDrawHolder() const { return &m_aHolders[m_uiDrawIndex]; }
  const QyD3dRenderStream* GetHolder(std::uint32_t index) const {
    return index < m_uiBufferCount ? &m_aHolders[index] : nullptr;
  }

 private:
  void Advance();

  std::unique_ptr<QyD3dRenderStream[]> m_aHolders;
  bool m_bLocked = false;
};

/// Replaces the position stream of chosen parts of an instance's resource
/// with render streams (the face animator fills it). The part list names, in
/// ascending order, the part each position stream replaces; the lookup
/// cursor walks it once per draw of the instance.
class QyRenderStreamOverride : public QyNodeBase {
 public:
  static constexpr std::uint32_t STREAM_TYPES = 7;

  QyRenderStreamOverride();
  ~QyRenderStreamOverride() override;

  /// Deletes every stream, then the node's release.
  void OnRelease() override;

  /// The stream at `index` of `type`, or null beyond the array.
  QyRenderStream* GetStream(std::uint32_t type, std::uint32_t index) const;
  /// Appends a position stream replacing part `part` (parts in ascending
  /// order); the override owns it.
  void AddPositionStream(std::uint32_t part, std::unique_ptr<QyRenderStream> stream);
  /// Appends a stream of another type (owned).
  void AddStream(std::uint32_t type, std::unique_ptr<QyRenderStream> stream);
  const std::vector<std::uint32_t>& GetPartList() const { return m_aParts; }

  /// Back to the start of the part list (every draw of the instance).
  void ResetCursor() { m_uiCursor = 0; }
  /// Advances the cursor while its entry is below `part` (never past the
  /// last entry); the cursor when its entry is `part`, else -1.
  std::int32_t Lookup(std::uint32_t part);

 private:
  std::vector<std::unique_ptr<QyRenderStream>> m_aStreams[STREAM_TYPES];
  std::vector<std::uint32_t> m_aParts;
  std::uint32_t m_uiCursor = 0;
};
