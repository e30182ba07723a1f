#pragma once
// The definition of a particle attribute volume base.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle attribute volume base; class tag "QPAD", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleAttributeVolumeBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleAttributeVolumeBase();

  /// A new, constructed `QyDefParticleAttributeVolumeBase`.
  QyDefParticleAttributeVolumeBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPAD", instance size 268, parent
  /// `QyDefTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
