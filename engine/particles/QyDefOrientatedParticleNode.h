#pragma once
// The definition of an orientated particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of an orientated particle; class tag "QPPO", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefOrientatedParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefOrientatedParticleNode();

  /// A new, constructed `QyDefOrientatedParticleNode`.
  QyDefOrientatedParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPO", instance size 728, parent
  /// `QyDefBasicParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
