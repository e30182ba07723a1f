#pragma once
// One bucket of a window: the deferred sections of one layer and one frame
// index, held by value, with an optional drawing order.

#include <cstdint>
#include <memory>

#include "engine/draw/QyDeferredSection.h"

/// A growable array of sections. When full it grows by its growth step: 200
/// at first, after each growth half the new capacity plus one. Emptying it
/// only sets the count to 0; the records stay for the next frame. Main
/// thread only.
///
/// Beside the records it keeps what they point at: the light records in use
/// of each section (only those), and one copy of each camera matrix in a
/// row of sections sharing it. Its records point there until it is
/// emptied; a record copied out of it is valid as long.
class QyRenderBucket {
 public:
  /// The index array holds a valid drawing order.
  static constexpr std::uint32_t FLAG_SORTED = 0x100;

  QyRenderBucket() = default;
  QyRenderBucket(const QyRenderBucket&) = delete;
  QyRenderBucket& operator=(const QyRenderBucket&) = delete;

  /// Copies `section` into the next record, with its light records in use
  /// and its camera matrix; returns its index.
  std::uint32_t Add(const QyDeferredSection& section);
  /// Reserves `n` records (made when the made ones are full: by the first
  /// section) and, when `withIndex`, an index array of `n` entries.
  void Reserve(std::uint32_t n, bool withIndex);

  std::uint32_t GetCount() const { return m_uiCount; }
  std::uint32_t GetCapacity() const { return m_uiCapacity; }
  std::uint32_t GetIndexCapacity() const { return m_uiIndexCapacity; }
  bool IsEmpty() const { return m_uiCount == 0; }
  QyDeferredSection& operator[](std::uint32_t index) { return m_pRecords[index]; }
  const QyDeferredSection& operator[](std::uint32_t index) const { return m_pRecords[index]; }
  std::uint32_t GetFlags() const { return m_uiFlags; }

  /// The record index drawn at `position` (through the index array when it
  /// holds a valid order, else insertion order).
  std::uint32_t GetOrder(std::uint32_t position) const {
    return (m_uiFlags & FLAG_SORTED) != 0 ? m_pIndex[position] : position;
  }

  /// Orders the records by increasing (`ascending`) or decreasing sort value;
  /// equal values keep their submission order, NaN values go first in
  /// submission order. Sets the sorted flag.
  void Sort(bool ascending);

  /// Draws every record in drawing order and empties the bucket: the mesh
  /// part's draw, the after-draw operation, then the references released.
  void Draw();
  /// Draws the record at drawing position `position` as `Draw` does,
  /// references released; the bucket keeps its count.
  void DrawAt(std::uint32_t position);
  /// Sets the count to 0 and forgets the drawing order (after `DrawAt` of
  /// every record).
  void MarkDrawn() {
    m_uiFlags &= ~FLAG_SORTED;
    m_uiCount = 0;
    m_uiLightCount = 0;
    m_uiViewCount = 0;
  }
  /// Empties the bucket releasing every record's references without
  /// running an after-draw operation.
  void Clear();
  /// Frees the storage (records and index array).
  void FreeStorage();

 private:
  void Grow();
  // `count` light records for the next record, the kept ones moved (and
  // the records pointing at them) when there is no room.
  QyShadowLightRecord* TakeLights(std::uint32_t count);
  // The kept copy of `view` (the last one when it has the same bits).
  const QyMatrix44* KeepView(const QyMatrix44* view);

  std::unique_ptr<QyDeferredSection[]> m_pRecords;
  std::uint32_t m_uiCount = 0;
  std::uint32_t m_uiCapacity = 0;
  std::uint32_t m_uiGrowth = 200;
  std::uint32_t m_uiFlags = 0;
  std::unique_ptr<std::uint32_t[]> m_pIndex;
  std::uint32_t m_uiIndexCapacity = 0;
  std::unique_ptr<std::uint32_t[]> m_pScratch;
  std::unique_ptr<float[]> m_pKeys;
  std::uint32_t m_uiScratchCapacity = 0;
  std::unique_ptr<QyShadowLightRecord[]> m_pLights;
  std::uint32_t m_uiLightCount = 0;
  std::uint32_t m_uiLightCapacity = 0;
  std::unique_ptr<QyMatrix44[]> m_pViews;
  std::uint32_t m_uiViewCount = 0;
  std::uint32_t m_uiViewCapacity = 0;
};
