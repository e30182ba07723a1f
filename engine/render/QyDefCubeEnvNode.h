#pragma once
// The definition of a cube environment map.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a cube environment map; class tag "QCVD", owned by the entity manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefCubeEnvNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefCubeEnvNode();

  /// A new, constructed `QyDefCubeEnvNode`.
  QyDefCubeEnvNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCVD", instance size 448, parent
  /// `QyDefEntityNode`, manager the entity manager) with a new prototype.
  static void RegisterClass();
};
