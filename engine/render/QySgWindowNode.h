#pragma once
// The runtime window node.

#include "engine/render/QySgWindowBaseNode.h"

/// The runtime window node; class tag "QWIN", owned by the window manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QySgWindowNode : public QySgWindowBaseNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgWindowNode();

  /// A new, constructed `QySgWindowNode`.
  QySgWindowNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QWIN", instance size 1644, parent
  /// `QySgNode`, manager the window manager) with a new prototype.
  static void RegisterClass();
};
