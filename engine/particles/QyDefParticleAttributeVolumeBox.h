#pragma once
// The definition of a particle attribute volume box.

#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

/// The definition of a particle attribute volume box; class tag "QPAB", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleAttributeVolumeBox : public QyDefParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeBox();

  /// A new, constructed `QyDefParticleAttributeVolumeBox`.
  QyDefParticleAttributeVolumeBox* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPAB", instance size 268, parent
  /// `QyDefParticleAttributeVolumeBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
