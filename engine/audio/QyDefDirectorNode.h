#pragma once
// The definition of a director.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a director; class tag "QDID", owned by the audio manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the audio. Main thread only.
class QyDefDirectorNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefDirectorNode();

  /// A new, constructed `QyDefDirectorNode`.
  QyDefDirectorNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QDID", instance size 292, parent
  /// `QyDefTransformNode`, manager the audio manager) with a new prototype.
  static void RegisterClass();
};
