#pragma once
// The definition of a particle force funnel.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force funnel; class tag "QPFF", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleForceFunnelNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceFunnelNode();

  /// A new, constructed `QyDefParticleForceFunnelNode`.
  QyDefParticleForceFunnelNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFF", instance size 336, parent
  /// `QyDefParticleForceBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
