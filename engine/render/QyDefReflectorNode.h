#pragma once
// The definition of a reflector.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a reflector; class tag "QRDN", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefReflectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefReflectorNode();

  /// A new, constructed `QyDefReflectorNode`.
  QyDefReflectorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRDN", instance size 388, parent
  /// `QyDefEntityNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};
