#pragma once
// The definition of a render target.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a render target; class tag "QTDN", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefRenderTargetNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRenderTargetNode();

  /// A new, constructed `QyDefRenderTargetNode`.
  QyDefRenderTargetNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QTDN", instance size 384, parent
  /// `QyDefEntityNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};
