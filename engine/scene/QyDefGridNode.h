#pragma once
// The definition of a grid.

#include "engine/scene/QyDefRuntimeEntityNode.h"

/// The definition of a grid; class tag "QGGD", owned by the gadget manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefGridNode : public QyDefRuntimeEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefGridNode();

  /// A new, constructed `QyDefGridNode`.
  QyDefGridNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QGGD", instance size 368, parent
  /// `QyDefRuntimeEntityNode`, manager the gadget manager) with a new prototype.
  static void RegisterClass();
};
