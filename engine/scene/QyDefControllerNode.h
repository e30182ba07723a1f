#pragma once
// The definition of a controller.

#include "engine/core/QyDefNode.h"

/// The definition of a controller; class tag "QGCD", owned by the gadget manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefControllerNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefControllerNode();

  /// A new, constructed `QyDefControllerNode`.
  QyDefControllerNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QGCD", instance size 184, parent
  /// `QyDefNode`, manager the gadget manager) with a new prototype.
  static void RegisterClass();
};
