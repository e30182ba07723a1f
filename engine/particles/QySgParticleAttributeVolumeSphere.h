#pragma once
// The runtime particle attribute volume sphere node.

#include "engine/particles/QySgParticleAttributeVolumeBase.h"

/// The runtime particle attribute volume sphere node; class tag "QPAs", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleAttributeVolumeSphere : public QySgParticleAttributeVolumeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeSphere();

  /// A new, constructed `QySgParticleAttributeVolumeSphere`.
  QySgParticleAttributeVolumeSphere* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPAs", instance size 532, parent
  /// `QySgParticleAttributeVolumeBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
