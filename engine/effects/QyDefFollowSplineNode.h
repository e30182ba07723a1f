#pragma once
// The definition of a follow spline.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a follow spline; class tag "QXFS", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QyDefFollowSplineNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFollowSplineNode();

  /// A new, constructed `QyDefFollowSplineNode`.
  QyDefFollowSplineNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXFS", instance size 364, parent
  /// `QyDefTransformNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
