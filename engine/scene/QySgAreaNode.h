#pragma once
// The runtime area node.

#include <cstdint>
#include <span>

#include "engine/common/QyFrustum.h"
#include "engine/common/QyFrustumList.h"
#include "engine/scene/QySgEntityNode.h"

class QyDefAreaNode;

/// Base flag of an area left out of the point lookups and the overlap
/// diagnostics; while such an area draws, everything but bucket 1 of its
/// contents goes to bucket 22.
inline constexpr std::uint32_t QY_AREA_EXCLUDED = 0x10000000u;
/// Base flags of an area: drawn this frame, updated this frame (both set by
/// the portal culling), and the per-frame visibility that consumes them.
inline constexpr std::uint32_t QY_AREA_RENDER_VISIBLE = 0x200u;
inline constexpr std::uint32_t QY_AREA_UPDATE_VISIBLE = 0x400u;
inline constexpr std::uint32_t QY_AREA_PER_FRAME = 0x1000u;
/// Base flag that marks area geometry for the light selection.
inline constexpr std::uint32_t QY_AREA_GEOMETRY = 0x8000000u;

/// A placed area (class tag "QSAN", owned by the area manager): an entity
/// node whose children are the contents of a room. It starts with flags
/// 0x1000, 0x400 and 0x8000000, so it updates once before it is ever seen.
/// Each frame the portal culling marks it visible (0x200, 0x400) and fills
/// its view volumes; an area with 0x1000 then updates and draws its subtree
/// only in frames in which it was marked, and its contents test their bounds
/// against its volumes. Its update runs as a thread-manager job. While its
/// subtree draws, the shared render state names it as the current area with
/// its excluded flag. It links its portals with the other areas when created
/// and unlinks them when destroyed. Main thread only.
class QySgAreaNode : public QySgEntityNode {
 public:
  /// An area with the identity of its class's descriptor, no volumes and
  /// base flags 0x1000, 0x400 and 0x8000000 added.
  QySgAreaNode();
  ~QySgAreaNode() override;

  QY_DECLARE_CLASS(QySgAreaNode);

  /// The view volumes the area is seen through this frame.
  std::span<const QyFrustum> GetVisibleVolumes() const {
    return std::span<const QyFrustum>(m_aVisibleVolumes.begin(), m_aVisibleVolumes.end());
  }
  QyFrustumList& GetVolumeList() { return m_aVisibleVolumes; }
  /// Appends a copy of `volume`; its index.
  std::uint32_t AddVisibleVolume(const QyFrustum& volume) { return m_aVisibleVolumes.Add(volume); }
  /// Empties the volumes, keeping their storage.
  void ClearVisibleVolumes() { m_aVisibleVolumes.Empty(); }

  /// The definition as an area definition, or null.
  QyDefAreaNode* GetAreaDefinition() const;

  /// 1 when the point lies inside the definition's bounds, faces included;
  /// 0 without an area definition.
  int ContainsPoint(const QyVector3& point) override;
  /// Links its portals with every other area's (`QyPortalManager::LinkArea`); 1.
  int PostCreate() override;
  /// Clears the debug and default cameras' hold on it and its portal links,
  /// then destroys as a transform node.
  int Destroy(int withChildren) override;
  /// The cameras let go of it (the two named cameras, then every camera of
  /// the camera manager whose area it is), then the node's detach.
  int Detach() override;
  /// The definition's debug drawing with this area as its instance.
  void DebugRender() override;
  /// The job the area's update queued: the area joins the render queues
  /// (the first always, the second too when its update mask carries
  /// 0x10000000), updates its children with the update mask, then itself
  /// (its first update when due); with 0x1000 it clears 0x400.
  void ProcessJob(std::uint32_t argument) override;
  /// The mask of the current update pass with the area's excluded flag.
  std::uint32_t GetUpdateMask() const { return m_uiUpdateMask; }

 protected:
  /// The node render step with this area as the shared render state's
  /// current area and its excluded flag as the area flag; both cleared
  /// afterwards.
  void RenderNode(std::uint32_t mask) override;
  /// When the flags are non-zero and hold the whole mask: empties the light
  /// lists, keeps the mask with its excluded flag, and queues its job when it
  /// was marked this frame (0x400) or has no per-frame visibility (no
  /// 0x1000). An unmarked area is skipped with its subtree.
  void UpdateNode(std::uint32_t mask) override;

 private:
  QyFrustumList m_aVisibleVolumes;
  std::uint32_t m_uiUpdateMask = 0;
};
