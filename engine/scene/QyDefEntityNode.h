#pragma once
// The definition of an entity.

#include "engine/render/QyDefRenderNode.h"

/// The definition of an entity; class tag "QMDE", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefEntityNode : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefEntityNode();

  /// A new, constructed `QyDefEntityNode`.
  QyDefEntityNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMDE", instance size 368, parent
  /// `QyDefRenderNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};
