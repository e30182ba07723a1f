#pragma once
// The definition of a runtime entity node base.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a runtime entity node base; registered by name, owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefRuntimeEntityNodeBase : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRuntimeEntityNodeBase();

  /// A new, constructed `QyDefRuntimeEntityNodeBase`.
  QyDefRuntimeEntityNodeBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class by name (tag "QMUK", instance size 368, parent
  /// `QyDefEntityNode`, manager the entity manager); no prototype.
  static void RegisterClass();
};
