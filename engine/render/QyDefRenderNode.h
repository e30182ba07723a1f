#pragma once
// The definition of a drawn node: the base of the drawn definitions.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a drawn node: the base of the drawn definitions; class tag "QDRN", with no manager of
/// its own.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefRenderNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRenderNode();

  /// A new, constructed `QyDefRenderNode`.
  QyDefRenderNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QDRN", instance size 368, parent
  /// `QyDefTransformNode`, no manager) with a new prototype.
  static void RegisterClass();
};
