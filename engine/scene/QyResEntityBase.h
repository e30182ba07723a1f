#pragma once
// The base of entity resources.

#include "engine/core/QyResNode.h"

/// The base of entity resources; registered by name, owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyResEntityBase : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyResEntityBase();

  /// A new, constructed `QyResEntityBase`.
  QyResEntityBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class by name (tag "QMUK", instance size 192, parent
  /// `QyNodeBase`, manager the entity manager); no prototype.
  static void RegisterClass();
};
