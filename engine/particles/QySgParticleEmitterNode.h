#pragma once
// The runtime particle emitter node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle emitter node; class tag "QPEI", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleEmitterNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterNode();

  /// A new, constructed `QySgParticleEmitterNode`.
  QySgParticleEmitterNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPEI", instance size 564, parent
  /// `QySgTransformNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
