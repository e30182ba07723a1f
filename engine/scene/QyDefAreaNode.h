#pragma once
// The definition of an area: a region of a set, with its bounding box.

#include "engine/common/QyBounds.h"
#include "engine/core/QyDefTransformNode.h"

/// An area definition. So far it carries its bounding box, against which
/// the area manager finds the area containing a point. Main thread only.
class QyDefAreaNode : public QyDefTransformNode {
 public:
  QyDefAreaNode() = default;

  /// The area's bounds (the world box is the one tested).
  QyBounds& GetBounds() { return m_Bounds; }
  const QyBounds& GetBounds() const { return m_Bounds; }

 private:
  QyBounds m_Bounds;
};
