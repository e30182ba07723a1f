#pragma once
// The runtime particle attribute volume base node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle attribute volume base node; class tag "QPAI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleAttributeVolumeBase : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleAttributeVolumeBase();

  /// A new, constructed `QySgParticleAttributeVolumeBase`.
  QySgParticleAttributeVolumeBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPAI", instance size 520, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
