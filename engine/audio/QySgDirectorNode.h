#pragma once
// The runtime director node.

#include "engine/core/QySgTransformNode.h"

/// The runtime director node; class tag "QDII", owned by the audio manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the audio. Main thread only.
class QySgDirectorNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgDirectorNode();

  /// A new, constructed `QySgDirectorNode`.
  QySgDirectorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QDII", instance size 560, parent
  /// `QySgTransformNode`, manager the audio manager) with a new prototype.
  static void RegisterClass();
};
