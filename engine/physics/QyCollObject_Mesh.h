#pragma once
// A collision mesh.

#include "engine/core/QyResNode.h"

/// A collision mesh; class tag "QCMN", owned by the physics manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the physics. Main thread only.
class QyCollObject_Mesh : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyCollObject_Mesh();

  /// A new, constructed `QyCollObject_Mesh`.
  QyCollObject_Mesh* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCMN", instance size 208, parent
  /// `QyNodeBase`, manager the physics manager) with a new prototype.
  static void RegisterClass();
};
