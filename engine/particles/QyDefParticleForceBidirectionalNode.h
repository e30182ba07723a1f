#pragma once
// The definition of a particle force bidirectional.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force bidirectional; class tag "QPFB", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleForceBidirectionalNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceBidirectionalNode();

  /// A new, constructed `QyDefParticleForceBidirectionalNode`.
  QyDefParticleForceBidirectionalNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFB", instance size 324, parent
  /// `QyDefParticleForceBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
