#pragma once
// The definition of a basic particle.

#include "engine/particles/QyDefStaticParticleNode.h"

/// The definition of a basic particle; class tag "QPPB", owned by the particle manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the particles. Main thread only.
class QyDefBasicParticleNode : public QyDefStaticParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBasicParticleNode();

  /// A new, constructed `QyDefBasicParticleNode`.
  QyDefBasicParticleNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPPB", instance size 612, parent
  /// `QyDefStaticParticleNode`, manager the particle manager) with a new prototype.
  static void RegisterClass();
};
