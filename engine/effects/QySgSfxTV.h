#pragma once
// The runtime television effect node.

#include "engine/core/QySgNode.h"

/// The runtime television effect node; class tag "QXTv", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgSfxTV : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxTV();

  /// A new, constructed `QySgSfxTV`.
  QySgSfxTV* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXTv", instance size 700, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
