#pragma once
// The definition of an area: a region of a set, with its bounding box.

#include "engine/common/QyBounds.h"
#include "engine/render/QyDefRenderNode.h"

/// An area definition. The class derives from the render node definition, but is registered with the entity
/// definition as its parent (to which the entity definition adds no data), so the registry counts it as a
/// kind of entity definition.
///
/// So far it carries its class registration and its bounding box, against
/// which the area manager finds the area containing a point. Main thread only.
class QyDefAreaNode : public QyDefRenderNode {
 public:
  /// An area with the identity of its class's descriptor and empty bounds.
  QyDefAreaNode();

  QY_DECLARE_CLASS(QyDefAreaNode);

  /// The area's bounds (the world box is the one tested).
  QyBounds& GetBounds() { return m_Bounds; }
  const QyBounds& GetBounds() const { return m_Bounds; }

 private:
  QyBounds m_Bounds;
};
