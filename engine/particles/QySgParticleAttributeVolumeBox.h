#pragma once
// The runtime particle attribute volume box node.

#include "engine/particles/QySgParticleAttributeVolumeBase.h"

/// The runtime particle attribute volume box node; class tag "QPAb", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleAttributeVolumeBox : public QySgParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBox();

  /// A new, constructed `QySgParticleAttributeVolumeBox`.
  QySgParticleAttributeVolumeBox* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPAb", instance size 520, parent
  /// `QySgParticleAttributeVolumeBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
