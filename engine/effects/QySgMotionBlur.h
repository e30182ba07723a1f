#pragma once
// The runtime motion blur node.

#include "engine/core/QySgNode.h"

/// The runtime motion blur node; class tag "QXMb", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgMotionBlur : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgMotionBlur();

  /// A new, constructed `QySgMotionBlur`.
  QySgMotionBlur* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXMb", instance size 376, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
