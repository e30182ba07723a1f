#pragma once
// The runtime follow spline node.

#include "engine/core/QySgTransformNode.h"

/// The runtime follow spline node; class tag "QXFs", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgFollowSplineNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFollowSplineNode();

  /// A new, constructed `QySgFollowSplineNode`.
  QySgFollowSplineNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXFs", instance size 976, parent
  /// `QySgTransformNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
