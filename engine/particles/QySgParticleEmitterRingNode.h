#pragma once
// The runtime particle emitter ring node.

#include "engine/particles/QySgParticleEmitterNode.h"

/// The runtime particle emitter ring node; class tag "QPEr", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QySgParticleEmitterRingNode : public QySgParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterRingNode();

  /// A new, constructed `QySgParticleEmitterRingNode`.
  QySgParticleEmitterRingNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPEr", instance size 568, parent
  /// `QySgParticleEmitterNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
