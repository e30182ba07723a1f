#pragma once
// The runtime audio node.

#include "engine/core/QySgTransformNode.h"

/// The runtime audio node; class tag "QAUI", owned by the audio manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the audio. Main thread only.
class QySgAudioNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAudioNode();

  /// A new, constructed `QySgAudioNode`.
  QySgAudioNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QAUI", instance size 640, parent
  /// `QySgTransformNode`, manager the audio manager) with a new prototype.
  static void RegisterClass();
};
