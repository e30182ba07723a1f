#pragma once
// The runtime set attribute node.

#include "engine/core/QySgNode.h"

/// The runtime set attribute node; class tag "QRSa", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QySgSetAttr : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSetAttr();

  /// A new, constructed `QySgSetAttr`.
  QySgSetAttr* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRSa", instance size 232, parent
  /// `QySgNode`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};
