#pragma once
// The definition of a light.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a light; class tag "QDLN", owned by the light manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the scene graph. Main thread only.
class QyDefLightNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLightNode();

  /// A new, constructed `QyDefLightNode`.
  QyDefLightNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QDLN", instance size 312, parent
  /// `QyDefTransformNode`, manager the light manager) with a new prototype.
  static void RegisterClass();
};
