#pragma once
// The definition of an area: a region of a set, with its bounding box.

#include "engine/common/QyBounds.h"
#include "engine/render/QyDefRenderNode.h"

/// An area definition. The class derives from the render node definition, but is registered with the entity
/// definition as its parent (to which the entity definition adds no data), so the registry counts it as a
/// kind of entity definition.
///
/// So far it carries its class registration, its bounding box (against
/// which the area manager finds the area containing a point, and which its
/// drawing tests) and the per-frame state bits. Main thread only.
class QyDefAreaNode : public QyDefRenderNode {
 public:
  /// An area with the identity of its class's descriptor and empty bounds.
  QyDefAreaNode();

  QY_DECLARE_CLASS(QyDefAreaNode);

  /// State bit 0: the area was drawn this frame; bit 1: its box overlaps
  /// another area's.
  static constexpr std::uint32_t STATE_RENDERED = 0x1;
  static constexpr std::uint32_t STATE_OVERLAP = 0x2;

  /// Draws the instance being drawn: the bounds, carried by the world matrix
  /// of the shared render state, are tested against the active camera's
  /// view volume; when inside, the mesh resource draws and the rendered
  /// state bit is set.
  void Render() override;

  /// The area's bounds (the world box is the one tested).
  QyBounds& GetBounds() { return m_Bounds; }
  const QyBounds& GetBounds() const { return m_Bounds; }
  std::uint32_t GetStateBits() const { return m_uiStateBits; }
  void SetStateBits(std::uint32_t bits) { m_uiStateBits = bits; }

 private:
  QyBounds m_Bounds;
  std::uint32_t m_uiStateBits = 0;
};
