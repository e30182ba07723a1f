#pragma once
// The runtime filter node.

#include "engine/core/QySgNode.h"

/// The runtime filter node; class tag "QXFI", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgFilter : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFilter();

  /// A new, constructed `QySgFilter`.
  QySgFilter* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXFI", instance size 348, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
