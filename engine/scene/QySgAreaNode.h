#pragma once
// The runtime area node.

#include "engine/scene/QySgEntityNode.h"

/// The runtime area node; class tag "QSAN", owned by the area manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgAreaNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAreaNode();

  /// A new, constructed `QySgAreaNode`.
  QySgAreaNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QSAN", instance size 1896, parent
  /// `QySgEntityNode`, manager the area manager) with a new prototype.
  static void RegisterClass();
};
