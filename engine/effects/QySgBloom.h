#pragma once
// The runtime bloom node.

#include "engine/core/QySgNode.h"

/// The runtime bloom node; class tag "QXBb", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgBloom : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBloom();

  /// A new, constructed `QySgBloom`.
  QySgBloom* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXBb", instance size 280, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
