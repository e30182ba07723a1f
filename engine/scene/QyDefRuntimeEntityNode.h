#pragma once
// The definition of a runtime entity.

#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

/// The definition of a runtime entity; registered by name, owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefRuntimeEntityNode : public QyDefRuntimeEntityNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRuntimeEntityNode();

  /// A new, constructed `QyDefRuntimeEntityNode`.
  QyDefRuntimeEntityNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class by name (tag "QMUK", instance size 368, parent
  /// `QyDefRuntimeEntityNodeBase`, manager the entity manager); no prototype.
  static void RegisterClass();
};
