#pragma once
// The definition of an area: a region of a set, with its bounding box.

#include "engine/common/QyBounds.h"
#include "engine/render/QyDefRenderNode.h"

/// An area definition; class tag "QDAN", owned by the area manager. The
/// class derives from the render node definition, but is registered with the
/// entity definition as its parent (to which the entity definition adds no
/// data), so the registry counts it as a kind of entity definition.
///
/// So far it carries its class registration and its bounding box, against
/// which the area manager finds the area containing a point. Main thread only.
class QyDefAreaNode : public QyDefRenderNode {
 public:
  /// An area with the identity of its class's descriptor and empty bounds.
  QyDefAreaNode();

  /// A new, constructed `QyDefAreaNode`.
  QyDefAreaNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QDAN", instance size 448, parent
  /// `QyDefEntityNode`, manager the area manager) with a new prototype.
  static void RegisterClass();

  /// The area's bounds (the world box is the one tested).
  QyBounds& GetBounds() { return m_Bounds; }
  const QyBounds& GetBounds() const { return m_Bounds; }

 private:
  QyBounds m_Bounds;
};
