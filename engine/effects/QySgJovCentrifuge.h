#pragma once
// The runtime centrifuge effect node.

#include "engine/core/QySgNode.h"

/// The runtime centrifuge effect node; class tag "QXAf", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgJovCentrifuge : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgJovCentrifuge();

  /// A new, constructed `QySgJovCentrifuge`.
  QySgJovCentrifuge* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXAf", instance size 364, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
