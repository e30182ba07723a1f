#pragma once
// The runtime gamma correction node.

#include "engine/core/QySgNode.h"

/// The runtime gamma correction node; class tag "QXGI", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgGammaCorrection : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGammaCorrection();

  /// A new, constructed `QySgGammaCorrection`.
  QySgGammaCorrection* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXGI", instance size 1304, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
