#pragma once
// The definition of a particle force point.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force point; class tag "QPFP", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefParticleForcePointNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForcePointNode();

  /// A new, constructed `QyDefParticleForcePointNode`.
  QyDefParticleForcePointNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPFP", instance size 320, parent
  /// `QyDefParticleForceBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
