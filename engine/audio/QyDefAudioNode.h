#pragma once
// The definition of an audio.

#include "engine/core/QyDefTransformNode.h"

/// The definition of an audio; class tag "QAUD", owned by the audio manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the audio. Main thread only.
class QyDefAudioNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefAudioNode();

  /// A new, constructed `QyDefAudioNode`.
  QyDefAudioNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QAUD", instance size 372, parent
  /// `QyDefTransformNode`, manager the audio manager) with a new prototype.
  static void RegisterClass();
};
