#pragma once
// The runtime gadget node (the editor grid).

#include "engine/scene/QySgEntityNode.h"

/// The runtime gadget node (the editor grid); class tag "QGGI", owned by the gadget manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgGadNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGadNode();

  /// A new, constructed `QySgGadNode`.
  QySgGadNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QGGI", instance size 1868, parent
  /// `QySgEntityNode`, manager the gadget manager) with a new prototype.
  static void RegisterClass();
};
