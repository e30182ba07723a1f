#pragma once
// The definition of a set attribute.

#include "engine/core/QyDefNode.h"

/// The definition of a set attribute; class tag "QRSA", owned by the ramp manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefSetAttr : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSetAttr();

  /// A new, constructed `QyDefSetAttr`.
  QyDefSetAttr* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QRSA", instance size 204, parent
  /// `QyDefNode`, manager the ramp manager) with a new prototype.
  static void RegisterClass();
};
