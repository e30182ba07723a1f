#pragma once
// The roam points of a set.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/maths/XQVector3.h"

class XQSetImage;

/// The places of a set where characters may roam to: the positions of the
/// set's location tags named "....._ROAM...", collected when the set is
/// loaded and dropped when it is deleted. Owned by the object manager for
/// sets. Main thread only.
class ZORRoamPointList {
 public:
  ZORRoamPointList() = default;
  ZORRoamPointList(const ZORRoamPointList&) = delete;
  ZORRoamPointList& operator=(const ZORRoamPointList&) = delete;

  /// Empty, growing on demand.
  void Init();
  /// Drops every point and the storage.
  void Clear();
  /// Makes room for `index`: the capacity doubles (from 1) until it exceeds
  /// the index, each new entry a point of its own.
  void Reserve(std::uint32_t index);
  /// The point at `index`; past the count (growing on) the list grows to
  /// hold it first. Null past the count when it may not grow.
  XQVector3* GetOrGrow(std::uint32_t index);
  std::uint32_t GetCount() const { return m_count; }
  std::uint32_t GetCapacity() const { return static_cast<std::uint32_t>(m_items.size()); }
  /// The point at `index` (below the count).
  const XQVector3& GetPoint(std::uint32_t index) const { return *m_items[index]; }

  /// Appends the position of every location tag of `set` whose name has
  /// "ROAM" as its sixth to ninth characters (after the five-character
  /// prefix); shorter names are no roam points.
  void CollectFromSet(const XQSetImage& set);
  /// A point strictly within `radius` of `centre`, tried in a shuffled
  /// order: true with it in `out`; false (out unchanged) when none is.
  bool PickRandomWithin(XQVector3& out, float radius, const XQVector3& centre) const;

  /// Per frame and in the render pass: nothing.
  void Update(float /*timeStep*/) {}
  void Render() {}

 private:
  std::uint32_t m_count = 0;
  std::vector<std::unique_ptr<XQVector3>> m_items;
  std::int32_t m_autoGrow = 1;
};
