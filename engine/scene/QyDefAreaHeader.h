#pragma once
// The chunk header of a data package from which an area definition is built.

#include <cstdint>
#include <vector>

#include "engine/common/QyBounds.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/draw/QyRenderParams.h"

/// The chunk header of an area ("QMAH", 232 bytes): after the common part,
/// the bounds at 88 (local and world boxes, each corner x, y, z and a
/// fourth float), the portal corner array named by the pointer slot at 152
/// (64 bytes a portal: four corners of x, y, z and a fourth float) and its
/// count at 160, the area word at 164, the render block at 168 (id, four
/// values, flags and a companion word), the fog word at 196 and FogNear,
/// FogFar, FogMin, FogMax and FogColour from 200. Main thread only.
class QyDefAreaHeader : public QyChunkHeaderBase {
 public:
  QyDefAreaHeader() = default;

  /// Registered with tag "QMAH", instance size 232, the area manager.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAreaHeader);

  /// The common part, then the area's fields. Refused (false) when the
  /// header does not fit its block, when portals are counted without an
  /// array, or when the array runs past the block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefAreaNode` with the header's flags, names, bounds, portals
  /// (each completed by `QyPortal::ComputeGeometry`), area word, render
  /// block and fog; its transform part reset.
  void CreateDefNode() override;

  std::uint32_t GetPortalCount() const { return static_cast<std::uint32_t>(m_aCorners.size() / 4); }

 private:
  QyBounds m_Bounds;
  std::vector<QyVector3> m_aCorners;
  std::uint32_t m_uiAreaWord = 0;
  QyDefRenderParams m_RenderBlock;
  std::uint32_t m_uiFogWord = 0;
  float m_afFog[4] = {-1.0f, -1.0f, 0.0f, 0.0f};
  QyVector4 m_vFogColour;
};
