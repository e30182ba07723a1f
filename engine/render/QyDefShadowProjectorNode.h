#pragma once
// The definition of a shadow projector.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a shadow projector; class tag "QSHD", owned by the shadow manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefShadowProjectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefShadowProjectorNode();

  /// A new, constructed `QyDefShadowProjectorNode`.
  QyDefShadowProjectorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QSHD", instance size 384, parent
  /// `QyDefEntityNode`, manager the shadow manager) with a new prototype.
  static void RegisterClass();
};
