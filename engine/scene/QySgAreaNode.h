#pragma once
// The runtime area node.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/common/QyFrustum.h"
#include "engine/scene/QySgEntityNode.h"

/// Base flag of an area left out of the point lookups and the overlap
/// diagnostics; while such an area draws, everything but bucket 1 of its
/// contents goes to bucket 22.
inline constexpr std::uint32_t QY_AREA_EXCLUDED = 0x10000000u;

/// A placed area (class tag "QSAN", owned by the area manager): an entity
/// node whose children are the contents of a room. It holds the view
/// volumes through which it is seen this frame (filled by the portal
/// culling); while its subtree draws, the shared render state names it as
/// the current area with its excluded flag, and the entity resources drawn
/// inside test their bounds against its volumes. Main thread only.
class QySgAreaNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor and no volumes.
  QySgAreaNode();

  QY_DECLARE_CLASS(QySgAreaNode);

  /// The view volumes the area is seen through this frame.
  std::span<const QyFrustum> GetVisibleVolumes() const { return m_aVisibleVolumes; }
  /// Appends a copy of `volume`; its index.
  std::uint32_t AddVisibleVolume(const QyFrustum& volume);
  /// Empties the volumes, keeping their storage.
  void ClearVisibleVolumes() { m_aVisibleVolumes.clear(); }

  /// 1 when the point lies inside the definition's bounds, faces included;
  /// 0 without an area definition.
  int ContainsPoint(const QyVector3& point) override;

 protected:
  /// The node render step with this area as the shared render state's
  /// current area and its excluded flag as the area flag; both cleared
  /// afterwards.
  void RenderNode(std::uint32_t mask) override;

 private:
  std::vector<QyFrustum> m_aVisibleVolumes;
};
