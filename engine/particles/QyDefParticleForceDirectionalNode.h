#pragma once
// The definition of a particle force directional.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force directional; class tag "QPFL", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleForceDirectionalNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceDirectionalNode();

  /// A new, constructed `QyDefParticleForceDirectionalNode`.
  QyDefParticleForceDirectionalNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFL", instance size 320, parent
  /// `QyDefParticleForceBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
