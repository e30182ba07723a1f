#pragma once
// The chunk header of a data package from which an audio definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which an audio definition is built; class tag "QAUH", owned by the
/// audio manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the audio. Main thread only.
class QyDefAudioHeader : public QyChunkHeaderBase {
 public:
  QyDefAudioHeader() = default;

  /// A new header of the same class.
  QyDefAudioHeader* CreateNew() override { return new QyDefAudioHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QAUH", instance size 160, manager the audio manager)
  /// with a new prototype.
  static void RegisterClass();
};
