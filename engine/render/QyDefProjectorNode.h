#pragma once
// The definition of a projector.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a projector; class tag "QPDN", owned by the projector manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefProjectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefProjectorNode();

  /// A new, constructed `QyDefProjectorNode`.
  QyDefProjectorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPDN", instance size 384, parent
  /// `QyDefEntityNode`, manager the projector manager) with a new prototype.
  static void RegisterClass();
};
