#pragma once
// The definition of a locator.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a locator; class tag "QODN", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefLocatorNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLocatorNode();

  /// A new, constructed `QyDefLocatorNode`.
  QyDefLocatorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QODN", instance size 268, parent
  /// `QyDefTransformNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};
