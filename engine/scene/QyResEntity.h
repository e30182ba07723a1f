#pragma once
// The entity resource.

#include "engine/scene/QyResEntityBase.h"

/// The entity resource; class tag "QMER", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyResEntity : public QyResEntityBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyResEntity();

  /// A new, constructed `QyResEntity`.
  QyResEntity* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMER", instance size 344, parent
  /// `QyResEntityBase`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};
