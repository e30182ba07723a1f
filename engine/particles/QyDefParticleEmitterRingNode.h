#pragma once
// The definition of a particle emitter ring.

#include "engine/particles/QyDefParticleEmitterNode.h"

/// The definition of a particle emitter ring; class tag "QPER", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleEmitterRingNode : public QyDefParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterRingNode();

  /// A new, constructed `QyDefParticleEmitterRingNode`.
  QyDefParticleEmitterRingNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPER", instance size 504, parent
  /// `QyDefParticleEmitterNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
