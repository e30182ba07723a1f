#pragma once
// The definition of a static particle.

#include "engine/particles/QyDefParticleNodeBase.h"

/// The definition of a static particle; class tag "QPPS", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefStaticParticleNode : public QyDefParticleNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefStaticParticleNode();

  /// A new, constructed `QyDefStaticParticleNode`.
  QyDefStaticParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPS", instance size 548, parent
  /// `QyDefParticleNodeBase`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
